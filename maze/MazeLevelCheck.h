#pragma once
// MazeLevelCheck: what `--check-content` knows about the play of maze levels. Every .maze file in
// the content folder is a shipped level (the catalogue reaches levels only by content path), and
// each must be won and state its par: the solver plays it, and a level that cannot be won, one
// whose search outgrows the solver's limit, and one whose `par` is missing or not the fewest
// swipes are errors that name the file (and the `par` line when there is one). A file that does
// not compile is left to the template check, which reports its errors.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"
#include "maze/MazeModel.h"
#include "maze/MazeSolver.h"

#include <string>
#include <string_view>

class MazeLevelCheck {
public:
    /// Checks every .maze file under the content folder, in path order. True when all are right.
    [[nodiscard]] static bool Run(const engine::AssetCache& assets, engine::ContentErrors& errors,
                                  size_t stateLimit = MazeSolver::kDefaultStateLimit);
    /// Checks one level's text; `file` names it in messages. True when it is right (or does not
    /// compile, which is reported elsewhere).
    [[nodiscard]] static bool CheckLevel(std::string_view text, const std::string& file, engine::ContentErrors& errors,
                                         size_t stateLimit = MazeSolver::kDefaultStateLimit);
    /// Checks one compiled level; `file` names it in messages. True when it is right.
    [[nodiscard]] static bool CheckModel(const MazeModel& model, const std::string& file, engine::ContentErrors& errors,
                                         size_t stateLimit = MazeSolver::kDefaultStateLimit);
};
