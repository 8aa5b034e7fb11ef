// The content check's play of maze levels: a level at its par passes; a wrong or missing par, an
// unsolvable level and a search past the limit are errors naming the file, with the number the
// par should be.

#include "MazeTestLevels.h"
#include "maze/MazeLevelCheck.h"

#include <gtest/gtest.h>

namespace {

// Won in 3 swipes, U U L: up to the gate (popping the bubble), up through it, left into A.
const std::string kGrid =
    "#####\n"
    "#A..#\n"
    "###G#\n"
    "###.#\n"
    "###o#\n"
    "###:#\n"
    "###S#\n"
    "#####\n";

struct Case {
    const char* what;
    std::string text;
    size_t stateLimit;
    const char* expected;  // the one error line, or "" for none
};

class MazeLevelCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(MazeLevelCheckCases, ReportsTheFileAndTheRightPar) {
    const Case& c = GetParam();
    engine::ContentErrors errors;
    const bool ok = MazeLevelCheck::CheckLevel(c.text, "content/levels/t.maze", errors, c.stateLimit);
    EXPECT_EQ(ok, std::string(c.expected).empty());
    EXPECT_EQ(errors.Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MazeLevelCheckCases,
    ::testing::Values(
        Case{"par right", "speed: 10\ngradientStep: 4\npar: 3\n\n" + kGrid, MazeSolver::kDefaultStateLimit, ""},
        Case{"par wrong", "speed: 10\ngradientStep: 4\npar:  4 ; a guess\n\n" + kGrid, MazeSolver::kDefaultStateLimit,
             "content/levels/t.maze:3:7: par 4 is not the fewest swipes that win, which are 3 (U U L)"},
        Case{"par missing", "speed: 10\ngradientStep: 4\n\n" + kGrid, MazeSolver::kDefaultStateLimit,
             "content/levels/t.maze:1:1: the header has no \"par\": the fewest swipes that win are 3 (par: 3)"},
        Case{"unsolvable", std::string("speed: 10\npar: 3\ngradientStep: 4\n\n") + kGateOutOfLine, MazeSolver::kDefaultStateLimit,
             "content/levels/t.maze: no sequence of swipes wins this level (6 positions reached; tunnix --solve "
             "tells more)"},
        Case{"search limit", "speed: 10\ngradientStep: 4\npar: 3\n\n" + kGrid, 2,
             "content/levels/t.maze: the search met more than 2 positions and stopped, so the level cannot be "
             "checked: give its sections fewer bubbles"},
        // Compile errors belong to the template check; this one says nothing more of the file.
        Case{"does not compile", "speed: 10\n\n" + kGrid, MazeSolver::kDefaultStateLimit, ""}),
    [](const ::testing::TestParamInfo<Case>& i) {
        std::string n = i.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
