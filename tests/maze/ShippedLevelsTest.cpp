// Every shipped level is won by the solver's own path played through the real slide, pop, gate
// and trigger code, popping every bubble; and the shipped set keeps its difficulty curve.

#include "MazeFixture.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeSolver.h"

#include <algorithm>
#include <set>

namespace {

MazeModel CompileShipped(const std::string& file) {
    MazeModel m;
    engine::ContentErrors errors;
    EXPECT_TRUE(MazeCompiler::Compile(MazeFixture::ReadLevel(file), file, file, m, errors)) << errors.Text();
    return m;
}

class ShippedLevels : public MazeFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLevels, TheSolversPathWinsWithEveryBubblePopped) {
    const std::string& file = GetParam();
    const MazeModel model = CompileShipped(file);
    const MazeSolution solution = MazeSolver::Solve(model);
    ASSERT_EQ(solution.verdict, MazeSolution::Verdict::Solvable);
    Build(ReadLevel(file));
    bool won = false;
    WhenGameEnds([&won](bool v) { won = v; });
    Hub().StartGame();
    EXPECT_EQ(Player().avatarType, model.avatar);
    float seconds = 0.0f;
    for (const MazeSwipe& swipe : solution.path) {
        ASSERT_FALSE(won) << "won before the last swipe";
        Swipe(swipe.dir == 'U' ? "up" : swipe.dir == 'D' ? "down" : swipe.dir == 'L' ? "left" : "right");
        ASSERT_TRUE(Player().onInputMovement) << "swipe " << swipe.dir << " did not slide";
        seconds += float(Settle()) / 60.0f;
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(Records("maze", "stuck").empty()) << "a rest on the winning path is never a dead end";
    EXPECT_EQ(Level().traps ? Level().traps->size() : 0u, solution.traps) << "the level loses where the solver says";
    EXPECT_EQ(Level().totalBubblePopped, Level().totalBubble);
    EXPECT_EQ(Level().totalBubble, model.bubbleCount());
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
    // Sliding time alone; a newcomer adds a moment per swipe.
    EXPECT_LT(seconds + 0.5f * float(solution.path.size()), file == "01.maze" ? 10.0f : 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(MazeFixture::ShippedLevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return "Level" + i.param.substr(0, 2); });

// The curve a player meets: thirty levels, an easy first one, no trap before the middle, long
// levels at the end, and every avatar and bridges on the way.
TEST(ShippedLevelSet, RisesFromAThreeSwipeFirstLevelToLongTrappedOnes) {
    const std::vector<std::string> files = MazeFixture::ShippedLevelFiles();
    ASSERT_EQ(files.size(), 30u);
    std::set<eAvatarType> avatars;
    int trapped = 0, bridged = 0, longest = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(files[i], (i < 9 ? "0" : "") + std::to_string(i + 1) + ".maze");
        const MazeModel m = CompileShipped(files[i]);
        const MazeSolution s = MazeSolver::Solve(m);
        ASSERT_EQ(s.verdict, MazeSolution::Verdict::Solvable);
        avatars.insert(m.avatar);
        if (i == 0) {
            EXPECT_EQ(s.path.size(), 3u);
        }
        if (i < 9) {
            EXPECT_EQ(s.traps, 0u) << "the early levels forgive every swipe";
        }
        if (i >= 25) {
            EXPECT_GE(s.path.size(), 24u);
        }
        trapped += s.traps > 0 ? 1 : 0;
        for (const MazeSection& sec : m.sections) bridged += sec.bridges.empty() ? 0 : 1;
        longest = std::max(longest, int(s.path.size()));
    }
    EXPECT_EQ(avatars.size(), 3u);
    EXPECT_GE(trapped, 5);
    EXPECT_GE(bridged, 3);
    EXPECT_GE(longest, 25);
}

}  // namespace
