#pragma once
// MazeGenerator: writes new .maze levels to a difficulty, each one compiled and solved by the
// game's own compiler and solver before it is offered, so a level it gives is winnable and its
// par and traps are the solver's.
//
// Layout of a generated grid (`width` x `height` cells, the outer ring all wall): the gated
// sections are bands of rows stacked from the bottom up, one wall row between two bands with the
// gate in it. The start S and its exit ':' sit in a pocket at the left of the first band, the
// last gate, the floor in front of A and A itself in a pocket at the right of the last band. Each
// band's floor is carved at random (kept connected from where the band is entered) and holds
// bubbles at random. The search is a hill climb from random starts: a change to one cell is kept
// when the level comes no further from the asked ranges, and the whole search is bounded by a
// number of solver runs, after which it reports how close it came.

#include "maze/MazeModel.h"
#include "maze/MazeShapeIndex.h"
#include "maze/MazeSolver.h"

#include <cstdint>
#include <string>

struct MazeRange {
    int min = 0;
    int max = 0;
    bool Holds(int v) const { return v >= min && v <= max; }
    /// How far `v` lies outside the range (0 inside).
    int Distance(int v) const { return v < min ? min - v : v > max ? v - max : 0; }
    std::string Text() const { return std::to_string(min) + "-" + std::to_string(max); }
};

struct MazeGenerateRequest {
    int width = 12;            ///< grid columns, walls included
    int height = 12;           ///< grid rows, walls included
    int sections = 2;          ///< gated sections (each holds bubbles and ends in a gate)
    MazeRange par{1, 999};     ///< the fewest swipes that win
    MazeRange traps{0, 9999};  ///< positions from which the level can no longer be won
    eAvatarType avatar = eAvatarType::Man;
    uint64_t seed = 0;
    /// Solver runs one level may take before the search gives up.
    int budget = 6000;
    /// Positions one solver run may meet; a candidate past it is dropped.
    size_t stateLimit = 100'000;

    /// The smallest grid the layout fits in for `sections`; empty when `width`/`height` fit,
    /// else the reason.
    std::string CheckSize() const;
};

struct MazeGenerated {
    bool ok = false;
    std::string text;          ///< the .maze file, header included
    MazeModel model;
    MazeSolution solution;
    int tries = 0;             ///< solver runs spent on this level
    /// When !ok: which constraint failed and how close the search came.
    std::string failure;
};

class MazeGenerator {
public:
    explicit MazeGenerator(const MazeGenerateRequest& request) : request_(request) {}

    /// The level numbered `number` (1, 2, ...) of the request: a fresh grid whose shape `known`
    /// does not hold. The same request, number and index give the same level.
    MazeGenerated Make(int number, const MazeShapeIndex& known) const;

private:
    MazeGenerateRequest request_;
};
