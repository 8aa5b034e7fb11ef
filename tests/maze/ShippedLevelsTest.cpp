// Every shipped level compiles, and a known sequence of swipes plays it from the start to the
// arrival through the real slide, pop, gate and trigger code, popping every bubble.

#include "MazeFixture.h"

namespace {

struct Shipped {
    const char* file;
    eAvatarType avatar;
    std::vector<const char*> swipes;
};

class ShippedLevels : public MazeFixture, public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedLevels, AreWonWithEveryBubblePopped) {
    const Shipped& s = GetParam();
    Build(ReadLevel(s.file));
    bool won = false;
    Vorrel::GameManager::OnGameEnd.Add([&won](bool v) { won = v; });
    Hub().StartGame();
    EXPECT_EQ(Player().avatarType, s.avatar);
    float seconds = 0.0f;
    for (const char* swipe : s.swipes) {
        ASSERT_FALSE(won) << "won before the last swipe";
        Swipe(swipe);
        ASSERT_TRUE(Player().onInputMovement) << "swipe " << swipe << " did not slide";
        seconds += float(Settle()) / 60.0f;
    }
    EXPECT_TRUE(won);
    EXPECT_EQ(Level().totalBubblePopped, Level().totalBubble);
    EXPECT_GT(Level().totalBubble, 0);
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
    // Sliding time alone; a newcomer adds a moment per swipe.
    EXPECT_LT(seconds + 0.5f * float(s.swipes.size()), std::string(s.file) == "01.maze" ? 10.0f : 60.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedLevels,
    ::testing::Values(
        Shipped{"01.maze", eAvatarType::Man, {"up", "left", "down", "right", "up", "left", "up", "right"}},
        Shipped{"02.maze", eAvatarType::Ball, {"up", "right", "up", "left", "down", "right", "up", "left"}},
        Shipped{"03.maze", eAvatarType::Finger,
                {"up", "left", "up", "right", "down", "left", "up", "right", "down", "left", "right", "up", "left"}},
        Shipped{"04.maze", eAvatarType::Man,
                {"up", "left", "down", "right", "up", "left", "down", "left", "up", "right", "down", "left", "right",
                 "up", "left"}},
        Shipped{"05.maze", eAvatarType::Ball,
                {"up", "left", "down", "right", "up", "left", "up", "down", "right", "up", "left", "right", "down",
                 "left", "right", "up", "down", "left", "up", "right", "left", "down", "right", "left", "up",
                 "right"}}),
    [](const ::testing::TestParamInfo<Shipped>& i) { return "Level" + std::string(i.param.file).substr(0, 2); });

}  // namespace
