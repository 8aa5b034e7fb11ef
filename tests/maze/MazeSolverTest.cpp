// The maze solver on small levels worked out by hand: the shortest win and its slide lengths,
// positions that can no longer win, a gate nobody can stop in line with, a gate that opens during
// the slide that stops in front of it, and the state limit.

#include "MazeTestLevels.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeInputScript.h"
#include "maze/MazeSolver.h"

#include <gtest/gtest.h>

namespace {

MazeModel Compile(const std::string& grid) {
    MazeModel m;
    engine::ContentErrors errors;
    EXPECT_TRUE(MazeCompiler::Compile("speed: 10\ngradientStep: 4\n\n" + grid, "t.maze", "t", m, errors))
        << errors.Text();
    return m;
}

// Up through the start passage; the bubble on the left opens the gate at the top right. The
// start row's two side cells are traps: from them no slide lines up with the passage again.
const char* kTwoRooms =
    "#####\n"
    "#A..#\n"
    "###G#\n"
    "#o..#\n"
    "##:##\n"
    "#.S.#\n"
    "#####\n";

// One slide up pops the section's only bubble on the way, but the gate was shut when the swipe
// was made, so the avatar stops in front of it and needs a second swipe up.
const char* kGateOpensMidSlide =
    "#####\n"
    "#A..#\n"
    "###G#\n"
    "###.#\n"
    "###o#\n"
    "###.#\n"
    "###:#\n"
    "###S#\n"
    "#####\n";

}  // namespace

TEST(MazeSolver, FindsTheShortestWinCountsItsSlidesAndTheTrapPositions) {
    const MazeSolution s = MazeSolver::Solve(Compile(kTwoRooms));
    ASSERT_EQ(s.verdict, MazeSolution::Verdict::Solvable);
    EXPECT_EQ(s.PathText(), "U L R U L");
    std::vector<int> cells;
    for (const MazeSwipe& w : s.path) cells.push_back(w.cells);
    EXPECT_EQ(cells, (std::vector<int>{2, 1, 2, 2, 1}));
    // S, the two side cells, and five positions in and above the section.
    EXPECT_EQ(s.states, 8u);
    EXPECT_EQ(s.traps, 2u);
    EXPECT_EQ(s.Json(), R"({"solvable":true,"swipes":5,"path":"U L R U L","states":8,"traps":2})");
}

TEST(MazeSolver, AGateNoPositionLinesUpWithIsUnsolvableAndEveryPositionATrap) {
    const MazeSolution s = MazeSolver::Solve(Compile(kGateOutOfLine));
    EXPECT_EQ(s.verdict, MazeSolution::Verdict::Unsolvable);
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.states, 6u);
    EXPECT_EQ(s.traps, 6u);
    EXPECT_EQ(s.Json(), R"({"solvable":false,"states":6,"traps":6})");
}

TEST(MazeSolver, AGateOpenedDuringASlideStillStopsThatSlide) {
    const MazeSolution s = MazeSolver::Solve(Compile(kGateOpensMidSlide));
    ASSERT_EQ(s.verdict, MazeSolution::Verdict::Solvable);
    EXPECT_EQ(s.PathText(), "U U L");
    EXPECT_EQ(s.path[0].cells, 4);
    EXPECT_EQ(s.states, 4u);
    EXPECT_EQ(s.traps, 0u);
}

TEST(MazeSolver, StopsWithoutAVerdictPastItsStateLimit) {
    const MazeSolution s = MazeSolver::Solve(Compile(kTwoRooms), 3);
    EXPECT_EQ(s.verdict, MazeSolution::Verdict::StateLimit);
    EXPECT_TRUE(s.path.empty());
}

TEST(MazeInputScript, TapsToStartThenSwipesOncePerSlideAfterItHasEnded) {
    const MazeModel m = Compile(kGateOpensMidSlide);
    const std::string script = MazeInputScript::Write(MazeSolver::Solve(m), m, 1080, 1920);
    // 4 cells at 10 units a second: 0.6 s, 36 frames; 2 cells 18 frames.
    EXPECT_EQ(MazeInputScript::SlideFrames(4, 10.0f), 36);
    EXPECT_EQ(MazeInputScript::SlideFrames(2, 10.0f), 18);
    const std::string expected = "# t: 3 swipes, U U L\n"
                                 "10 down 0 540 960\n11 up 0 540 960\n"
                                 "60 down 0 540 960\n61 move 0 540 1160\n62 up 0 540 1160\n"
                                 "102 down 0 540 960\n103 move 0 540 1160\n104 up 0 540 1160\n"
                                 "126 down 0 540 960\n127 move 0 340 960\n128 up 0 340 960\n";
    EXPECT_EQ(script, expected);
}

namespace {

// A gated section of `rows` rows of 30 bubbles, between pillars that stop slides in many places:
// every position carries a bit a bubble, so memory, not the position count, bounds its search.
MazeModel PillaredSection(int rows) {
    std::string grid = "################################\n#.S.############################\n##:#############################\n";
    for (int r = 0; r < rows; ++r) {
        std::string row = "#";
        for (int c = 1; c < 31; ++c) row += r % 3 == 1 && c % 4 == (r / 3) % 4 ? '#' : 'o';
        grid += row + "#\n";
    }
    grid += "##G#############################\n#...############################\n##A#############################\n";
    return Compile(grid);
}

}  // namespace

TEST(MazeSolver, StopsWithoutAVerdictBeforeItsArraysPassTheByteBudget) {
    const MazeModel m = PillaredSection(12);
    const MazeSolution full = MazeSolver::Solve(m);
    ASSERT_NE(full.verdict, MazeSolution::Verdict::MemoryLimit);
    ASSERT_GT(full.bytes, size_t(64) << 10) << "the level must need more than the budgets below";
    EXPECT_LE(full.bytes, MazeSolver::kDefaultByteBudget);
    struct Case {
        size_t budget;
        const char* what;
    } cases[] = {{full.bytes / 2, "half of what it needs"}, {size_t(16) << 10, "16 KB"}, {0, "nothing at all"}};
    for (const Case& c : cases) {
        const MazeSolution cut = MazeSolver::Solve(m, MazeSolver::kDefaultStateLimit, c.budget);
        EXPECT_EQ(cut.verdict, MazeSolution::Verdict::MemoryLimit) << c.what;
        EXPECT_LE(cut.bytes, c.budget) << c.what;
        EXPECT_TRUE(cut.path.empty()) << c.what;
        const MazeTraps traps = MazeTraps::Find(m, MazeSolver::kDefaultStateLimit, c.budget);
        EXPECT_FALSE(traps.searched()) << c.what;
        EXPECT_EQ(traps.verdict(), MazeSolution::Verdict::MemoryLimit) << c.what;
        EXPECT_TRUE(traps.empty()) << c.what;
    }
    EXPECT_EQ(MazeSolver::LimitText(MazeSolution::Verdict::MemoryLimit, 10, size_t(32) << 20),
              "the search outgrew its 32 MB of memory and stopped (its sections hold too many bubbles)");
    EXPECT_EQ(MazeSolver::LimitText(MazeSolution::Verdict::StateLimit, 10, size_t(32) << 20),
              "the search met more than 10 positions and stopped");
}
