// Dead ends: a rest from which no swipe wins any more loses the level after a short beat, the
// same rest the solver counts as a trap; a rest that only looks hopeless plays on.

#include "MazeFixture.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeSolver.h"

namespace {

// Up through the start passage; the bubble on the left opens the gate at the top right. The
// start row's side cells are dead ends: from them no slide lines up with the passage again.
// Under the shut gate, the bubble still whole, only a slide left is left: that looks like a
// dead end but is not.
//   col 01234
const char* kTwoRooms =
    "speed: 15\ngradientStep: 4\n\n"
    "#####\n"   // row 0
    "#A..#\n"   // row 1
    "###G#\n"   // row 2
    "#o..#\n"   // row 3
    "##:##\n"   // row 4
    "#.S.#\n"   // row 5
    "#####\n";  // row 6

// A level without traps: the check keeps nothing.
const char* kCorridor =
    "speed: 15\ngradientStep: 6\n\n"
    "#####\n"
    "#A..#\n"
    "###G#\n"
    "#ooo#\n"
    "#o###\n"
    "#:###\n"
    "#S..#\n"
    "#####\n";

MazeModel Compile(const std::string& text) {
    MazeModel m;
    engine::ContentErrors errors;
    EXPECT_TRUE(MazeCompiler::Compile(text, "t.maze", "t", m, errors)) << errors.Text();
    return m;
}

class MazeDeadEnd : public MazeFixture {
protected:
    void SetUp() override { token_ = Vorrel::GameManager::OnGameEnd.Add([this](bool v) { ends.push_back(v ? "won" : "lost"); }); }
    void TearDown() override { Vorrel::GameManager::OnGameEnd.Remove(token_); }
    /// Plays `swipes` ("ULR..."), each to its rest.
    void Play(const std::string& swipes) {
        for (char c : swipes) {
            Swipe(c == 'U' ? "up" : c == 'D' ? "down" : c == 'L' ? "left" : "right");
            ASSERT_TRUE(Player().onInputMovement) << "swipe " << c << " did not slide";
            Settle();
        }
    }
    /// Swipes once and runs frames until the slide has stopped (the swipes may stay locked).
    void SlideToRest(const std::string& dir) {
        const size_t stops = Records("maze", "stop").size();
        Swipe(dir);
        for (int i = 0; i < 600 && Records("maze", "stop").size() == stops; ++i) Frames(1);
    }
    std::vector<std::string> ends;

private:
    engine::EventToken token_;
};

}  // namespace

TEST(MazeTraps, HoldTheSolversTrapPositionsAndNothingForALevelWithout) {
    const MazeModel m = Compile(kTwoRooms);
    const MazeTraps t = MazeTraps::Find(m);
    ASSERT_TRUE(t.searched());
    EXPECT_EQ(t.size(), MazeSolver::Solve(m).traps);
    ASSERT_EQ(t.words(), 1u);
    const uint64_t none = 0, bubble = 1;
    EXPECT_TRUE(t.IsTrap({1, 5}, &none));
    EXPECT_TRUE(t.IsTrap({3, 5}, &none));
    EXPECT_FALSE(t.IsTrap({2, 5}, &none)) << "the start";
    EXPECT_FALSE(t.IsTrap({3, 3}, &none)) << "under the shut gate";
    EXPECT_FALSE(t.IsTrap({3, 3}, &bubble));
    EXPECT_FALSE(t.IsTrap({2, 2}, &none)) << "a wall";
    EXPECT_FALSE(t.IsTrap({-1, 40}, &none)) << "off the grid";
    EXPECT_EQ(t.SectionOf({1, 3}), 1);
    EXPECT_EQ(t.SectionOf({2, 1}), 1) << "the arrival region counts as the last section";
    EXPECT_EQ(t.SectionOf({2, 4}), -1) << "a passage";
    EXPECT_EQ(t.BubbleOf({1, 3}), 0);
    EXPECT_EQ(t.BubbleOf({2, 3}), -1);

    const MazeTraps free = MazeTraps::Find(Compile(kCorridor));
    EXPECT_TRUE(free.searched());
    EXPECT_TRUE(free.empty());
    const MazeTraps cut = MazeTraps::Find(m, 3);
    EXPECT_FALSE(cut.searched());
    EXPECT_TRUE(cut.empty()) << "without the whole search no position is known to be lost";
}

TEST_F(MazeDeadEnd, RestingInADeadEndLosesAfterTheBeatWithTheSwipesLocked) {
    Build(kTwoRooms);
    ASSERT_TRUE(Level().traps);
    Hub().StartGame();
    SlideToRest("left");
    const auto stuck = Records("maze", "stuck");
    ASSERT_EQ(stuck.size(), 1u);
    EXPECT_EQ(stuck[0]["cell"], nlohmann::json::array({1, 5}));
    EXPECT_TRUE(ends.empty()) << "the slide still reads before the end";
    EXPECT_EQ(Records("maze", "stop").size(), 1u);
    Swipe("right");  // a swipe in the beat is not taken
    EXPECT_EQ(Records("maze", "slide").size(), 1u);
    // The defeat comes kStuckSeconds after the rest, within a frame.
    const long restFrame = stuck[0]["frame"];
    Frames(int(TunnixPlayer::kStuckSeconds * 60.0f) + 2);
    EXPECT_EQ(ends, (std::vector<std::string>{"lost"}));
    const auto end = Records("hub", "OnGameEnd");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NEAR(double(end[0]["frame"].get<long>() - restFrame), TunnixPlayer::kStuckSeconds * 60.0, 1.0);
    Swipe("right");
    EXPECT_FALSE(Player().onInputMovement) << "a lost level takes no swipe";
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(MazeDeadEnd, RestsThatOnlyLookHopelessPlayOnAndTheLevelIsStillWon) {
    Build(kTwoRooms);
    Hub().StartGame();
    Play("UR");  // under the shut gate, walls on three sides, the bubble still whole
    Frames(60);
    EXPECT_TRUE(ends.empty());
    Play("LRUL");  // pop it, back under the now open gate, up and into the arrival
    EXPECT_EQ(ends, (std::vector<std::string>{"won"}));
    Frames(60);
    EXPECT_EQ(ends, (std::vector<std::string>{"won"}));
    EXPECT_TRUE(Records("maze", "stuck").empty());
}

TEST_F(MazeDeadEnd, ALevelWithoutTrapsCarriesNoCheck) {
    Build(kCorridor);
    EXPECT_FALSE(Level().traps);
    Hub().StartGame();
    Play("R");
    Frames(60);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(Records("maze", "stuck").empty());
}

TEST_F(MazeDeadEnd, AGameThatEndsDuringTheBeatIsNotEndedAgain) {
    Build(kTwoRooms);
    Hub().StartGame();
    SlideToRest("right");
    ASSERT_EQ(Records("maze", "stuck").size(), 1u);
    Hub().EndGame(true);  // e.g. the debug console's Win
    Frames(int(TunnixPlayer::kStuckSeconds * 60.0f) + 10);
    EXPECT_EQ(ends, (std::vector<std::string>{"won"}));
}

// Shipped level 12: the same cell, bottom left of the first gated section, is a dead end or not
// by which bubbles have popped. Reached by up, left, down, the bubble at the right end of the
// row above is still whole and no slide from there passes it again; reached by up, right, left,
// down, that bubble has popped and the level plays on.
TEST_F(MazeDeadEnd, WhetherACellIsADeadEndHangsOnTheBubblesPoppedInItsSection) {
    struct Case {
        const char* swipes;
        bool lost;
    };
    for (const Case& c : {Case{"URLD", false}, Case{"ULD", true}}) {
        if (level) engine::DestroyImmediate(*level);
        trace.clear();
        ends.clear();
        Build(ReadLevel("12.maze"));
        Hub().StartGame();
        const std::string swipes = c.swipes;
        for (size_t i = 0; i + 1 < swipes.size(); ++i) Play(swipes.substr(i, 1));
        SlideToRest(swipes.back() == 'D' ? "down" : "up");
        EXPECT_EQ(Cell(), glm::vec2(-2, 2)) << c.swipes;
        Frames(int(TunnixPlayer::kStuckSeconds * 60.0f) + 2);
        EXPECT_EQ(Records("maze", "stuck").size(), c.lost ? 1u : 0u) << c.swipes;
        EXPECT_EQ(ends, c.lost ? std::vector<std::string>{"lost"} : std::vector<std::string>{}) << c.swipes;
    }
}
