#pragma once
// MazeSolver: a breadth-first search over the swipes of a compiled maze, played by the game's own
// rules, without any object:
//   - a swipe slides the avatar straight to the cell in front of the first wall along its
//     direction, as the maze stands at the moment of the swipe; a wall right next to the avatar
//     makes the swipe do nothing;
//   - walls are '#', 'A', every gate whose section still has a bubble, and every passage the
//     avatar has left behind (a section's exit closes once the next section has been entered);
//   - a slide pops every bubble on the cells it passes, its end cell included; a gate opens once
//     its section's last bubble has popped, so a gate that opens during a slide still stopped it;
//   - a slide that ends against the arrival wall wins.
// A state is the avatar's cell, the section entered last and the bubbles popped in it (bubbles
// of the sections behind are all popped, those ahead untouched), so equal states play alike.

#include "maze/MazeModel.h"

#include <cstddef>
#include <string>
#include <vector>

struct MazeSwipe {
    /// 'U' (screen up, a row up), 'D', 'L' or 'R'.
    char dir = 'U';
    /// Cells the slide covers.
    int cells = 0;
};

struct MazeSolution {
    enum class Verdict { Solvable, Unsolvable, StateLimit };
    Verdict verdict = Verdict::Unsolvable;
    /// The fewest swipes that win, in order (empty unless Solvable).
    std::vector<MazeSwipe> path;
    /// Distinct positions reached before the win (the start included).
    size_t states = 0;
    /// Reached positions from which the level can no longer be won.
    size_t traps = 0;

    /// "U L U R": the path's directions, space separated.
    std::string PathText() const;
    /// One line of JSON: {"solvable":true,"swipes":7,"path":"U L ...","states":1234,"traps":0}.
    std::string Json() const;
};

class MazeSolver {
public:
    static constexpr size_t kDefaultStateLimit = 4'000'000;

    /// Searches every position reachable from the start (so that traps are counted) and returns
    /// the shortest win; StateLimit when more than `stateLimit` positions were met.
    static MazeSolution Solve(const MazeModel& model, size_t stateLimit = kDefaultStateLimit);
};
