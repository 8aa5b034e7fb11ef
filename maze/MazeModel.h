#pragma once
// MazeModel: a compiled .maze level, before any object exists: the header values, the grid and
// its sections in play order. Tools (a solver, an autoplay bot) read this; MazeBuilder turns it
// into the level template.
//
// Grid coordinates: `col` to the right, `row` downwards as the file reads. World: the start
// cell S is the origin, one cell is kCellSize units, column right = +X, row up = +Z, floor at y 0.

#include "maze/TunnixPlayer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <string>
#include <vector>

struct MazeCell {
    int col = 0;
    int row = 0;
    bool operator==(const MazeCell&) const = default;
};

struct MazeSection {
    /// Floor cells of the section's region, in reading order (top row first, left to right).
    std::vector<MazeCell> cells;
    /// The cells holding a bubble ('o' or 'b'), in reading order.
    std::vector<MazeCell> bubbles;
    /// The bridge cells ('=' or 'b'), in reading order.
    std::vector<MazeCell> bridges;
    /// The passage the section is left by: ':' for the start section, else its gate 'G'.
    MazeCell exit;
    /// The first floor cell past the passage the section is entered by (its camera trigger);
    /// meaningless for the start section.
    MazeCell entry;
    bool isStart = false;
};

struct MazeModel {
    static constexpr float kCellSize = 1.5f;
    static constexpr int kMaxSide = 128;
    static constexpr float kMinSpeed = 1.0f;  // units per second: a long slide still ends in seconds
    static constexpr float kMaxSpeed = 45.0f;

    // Header.
    std::string name;
    eAvatarType avatar = eAvatarType::Man;
    float speed = 0.0f;
    /// Gradient key colours, evenly spaced; empty = the maze settings' palette.
    std::vector<glm::vec4> gradient;
    int gradientStep = 1;
    /// The fewest swipes that win, as the file states it; 0 when the header has no `par`.
    int par = 0;
    /// Where the `par` value stands in the file (line, column; 0 when absent), for messages.
    uint32_t parLine = 0;
    uint32_t parColumn = 0;

    // Grid: `rows[row][col]`, every row padded with spaces to `width`.
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;

    MazeCell start;
    MazeCell arrivalWall;
    /// The one floor cell in front of the arrival wall.
    MazeCell arrivalFloor;
    /// Start section first, then every gated section in the order the player meets them.
    std::vector<MazeSection> sections;
    /// Floor cells after the last gate (reading order); holds arrivalFloor.
    std::vector<MazeCell> arrivalRegion;

    char At(int col, int row) const {
        if (row < 0 || row >= height || col < 0 || col >= width) return ' ';
        return rows[size_t(row)][size_t(col)];
    }
    char At(const MazeCell& c) const { return At(c.col, c.row); }
    /// The world position of a cell's centre at floor height.
    glm::vec3 WorldPosition(const MazeCell& c) const {
        return {float(c.col - start.col) * kCellSize, 0.0f, float(start.row - c.row) * kCellSize};
    }
    /// The cell under a world position (nearest centre).
    MazeCell CellAt(const glm::vec3& p) const { return CellAt(start, p); }
    /// The same for a level whose start cell is `start`.
    static MazeCell CellAt(const MazeCell& start, const glm::vec3& p);
    int bubbleCount() const;
};
