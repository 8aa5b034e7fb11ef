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

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MazeSwipe {
    /// 'U' (screen up, a row up), 'D', 'L' or 'R'.
    char dir = 'U';
    /// Cells the slide covers.
    int cells = 0;

    /// The grid step of direction `dir`: rows grow downwards, so screen up is a row up.
    static constexpr MazeCell Step(char dir) {
        switch (dir) {
            case 'U': return {0, -1};
            case 'D': return {0, 1};
            case 'L': return {-1, 0};
            default: return {1, 0};
        }
    }
};

struct MazeSolution {
    /// StateLimit and MemoryLimit: the search stopped at a limit, with no verdict.
    enum class Verdict { Solvable, Unsolvable, StateLimit, MemoryLimit };
    Verdict verdict = Verdict::Unsolvable;
    /// The fewest swipes that win, in order (empty unless Solvable).
    std::vector<MazeSwipe> path;
    /// Distinct positions reached before the win (the start included).
    size_t states = 0;
    /// Reached positions from which the level can no longer be won.
    size_t traps = 0;
    /// The memory the search held at its peak, in bytes (its arrays as allocated).
    size_t bytes = 0;

    /// "U L U R": the path's directions, space separated.
    std::string PathText() const;
    /// One line of JSON: {"solvable":true,"swipes":7,"path":"U L ...","states":1234,"traps":0}.
    std::string Json() const;
};

class MazeSolver {
public:
    static constexpr size_t kDefaultStateLimit = 4'000'000;
    /// The memory a search may hold (`--solve`, `--check-content`, `--autoplay`). A position
    /// carries a bit per bubble of its section, so a section of thousands of bubbles reaches this
    /// long before the position limit.
    static constexpr size_t kDefaultByteBudget = size_t(256) << 20;

    /// Searches every position reachable from the start (so that traps are counted) and returns
    /// the shortest win; StateLimit when more than `stateLimit` positions were met, MemoryLimit
    /// when the search's arrays would pass `byteBudget` bytes (they never do).
    static MazeSolution Solve(const MazeModel& model, size_t stateLimit = kDefaultStateLimit,
                              size_t byteBudget = kDefaultByteBudget);
    /// Why a search stopped, for messages: "the search met more than 4000000 positions and
    /// stopped", "the search outgrew its 256 MB of memory and stopped (...)".
    static std::string LimitText(MazeSolution::Verdict verdict, size_t stateLimit = kDefaultStateLimit,
                                 size_t byteBudget = kDefaultByteBudget);
};

// MazeTraps: the positions of a level from which no sequence of swipes wins any more, as the
// solver's search finds them, kept so that the game can ask about the position it is in. A
// position is the solver's state: the avatar's cell, the section it is in (the arrival region
// counts as the last section, which the solver stays in there) and which of that section's
// bubbles have popped. Only trap positions are kept, sorted, with a flag per cell that some trap
// stands there, so asking about a cell without one is a single look-up, a level without traps
// keeps nothing, and a position the search never met (the game and the rules disagree) is never
// called a trap.
class MazeTraps {
public:
    /// Searches `model` as Solve does. A search that outgrows `stateLimit` or `byteBudget` keeps
    /// no trap (`searched()` is then false): without the whole search no position is known to be
    /// lost. The kept traps take at most as much again as the search did.
    static MazeTraps Find(const MazeModel& model, size_t stateLimit = MazeSolver::kDefaultStateLimit,
                          size_t byteBudget = MazeSolver::kDefaultByteBudget);

    bool searched() const { return searched_; }
    /// The search's verdict (StateLimit or MemoryLimit when it stopped short).
    MazeSolution::Verdict verdict() const { return verdict_; }
    /// Trap positions; MazeSolution::traps of the same search.
    size_t size() const { return keys_.size() / stride_; }
    bool empty() const { return keys_.empty(); }

    /// The cell under a point in the level's own space (S at the origin), as MazeModel::CellAt.
    MazeCell CellAt(const glm::vec3& local) const;
    /// The section whose bubbles tell the positions on `c` apart: a section's floor gives that
    /// section, the arrival region the last one; -1 off the floor (walls, passages, outside).
    int SectionOf(const MazeCell& c) const;
    /// The index of the bubble on `c` among its own section's bubbles (reading order), or -1.
    int BubbleOf(const MazeCell& c) const;
    /// 64-bit words of a section's popped bubbles (bit i = the section's bubble i).
    size_t words() const { return stride_ - 1; }
    /// A trap stands on `c` for some set of popped bubbles.
    bool AnyTrapOn(const MazeCell& c) const;
    /// True when the avatar at rest on `c`, with the bubbles of the cell's section popped as the
    /// `words()` words at `popped` say, can no longer win. Allocates nothing.
    bool IsTrap(const MazeCell& c, const uint64_t* popped) const;

private:
    int Index(const MazeCell& c) const;

    bool searched_ = false;
    MazeSolution::Verdict verdict_ = MazeSolution::Verdict::Unsolvable;
    int width_ = 0, height_ = 0;
    MazeCell start_;
    size_t stride_ = 2;
    std::vector<int16_t> sectionOf_;  // per cell, as SectionOf
    std::vector<int16_t> bubbleOf_;   // per cell, as BubbleOf
    std::vector<uint8_t> trapOn_;     // per cell, as AnyTrapOn
    std::vector<uint64_t> keys_;      // trap states, `stride_` words each, in ascending order
};
