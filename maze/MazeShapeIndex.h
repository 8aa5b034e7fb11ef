#pragma once
// MazeShapeIndex: the grids of levels already made, each kept in a canonical form that is the
// same for a grid, its mirror images and its rotations, so that a new level can be told apart
// from every one of them. Only the grid counts: two files that differ in their header alone are
// the same level.

#include "maze/MazeModel.h"

#include <string>
#include <unordered_set>
#include <vector>

class MazeShapeIndex {
public:
    /// The canonical form of a grid: the smallest of its eight rotations and mirror images
    /// (rows joined by '\n', trailing void trimmed), so equal forms mean equal shapes.
    static std::string Canonical(const std::vector<std::string>& rows);
    static std::string Canonical(const MazeModel& m) { return Canonical(m.rows); }

    /// True when a grid of the same shape is indexed.
    bool Contains(const MazeModel& m) const { return shapes_.count(Canonical(m)) > 0; }
    /// Indexes `m`; false when its shape was there already.
    bool Add(const MazeModel& m) { return shapes_.insert(Canonical(m)).second; }
    size_t size() const { return shapes_.size(); }

private:
    std::unordered_set<std::string> shapes_;
};
