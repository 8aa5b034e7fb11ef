// Touch phases and input scripts.

#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(InputScript, BadLinesNameFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 tap 0 1 2", "in.txt:1: unknown verb \"tap\" (expected down, move, up, cancel or key)"},
        {"# comment\n\n1 down 0 1", "in.txt:3: missing field: \"down\" takes 3 values"},
        {"1 down 0 1 2 3", "in.txt:1: too many fields: \"down\" takes 3 values"},
        {"1 down 0 x 2", "in.txt:1: position \"x 2\" is not two numbers"},
        {"one down 0 1 2", "in.txt:1: frame \"one\" is not a frame number (1 or more)"},
        {"0 key A", "in.txt:1: frame \"0\" is not a frame number (1 or more)"},
        {"5 key A\n4 key B", "in.txt:2: frame 4 comes after frame 5; lines must be in frame order"},
        {"1 move 0 1 2", "in.txt:1: finger 0 has not gone down, so it cannot move"},
        {"1 down 0 1 2\n2 up 0 1 2\n3 up 0 1 2", "in.txt:3: finger 0 has not gone down, so it cannot up"},
        {"1 down 0 1 2\n2 down 0 1 2", "in.txt:2: finger 0 goes down while it is already down"},
        {"1 down 0 1 2\n1 up 0 1 2", "in.txt:2: finger 0 already has an event in frame 1; give each event its own frame"},
        {"1 key Hyper", "in.txt:1: unknown key \"Hyper\""},
        {"1 cancel", "in.txt:1: missing field: \"cancel\" takes 1 values"},
        {"1", "in.txt:1: missing verb after the frame (down, move, up, cancel or key)"},
        {"1 down -2 1 2", "in.txt:1: finger \"-2\" is not a finger number (0..1000)"},
    };
    // A script of its own for each row keeps the fingers held down and the frame reached in one
    // row out of the next.
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, "in.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
        // A failed parse leaves no events behind, even where earlier lines were good: in the row
        // with frames 5 and 4 the first line reads well, yet its event is not kept.
        EXPECT_TRUE(script.events().empty());
    }
}

// Plays a parsed script through the engine, one script frame per StepHeadless call, so row f of
// the table describes script frame f + 1.
TEST(InputScript, DrivesTouchPhasesFrameByFrame) {
    Engine e;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a swipe and a second finger\n"
                             "1 down 0 100 200\n"
                             "3 move 0 150 200   # frame 2 holds still\n"
                             "3 down 1 5 5\n"
                             "4 up 0 160 210\n"
                             "5 cancel 1\n"
                             "6 key space\n",
                             "in.txt", error))
        << error;
    e.SetInputBackend(&script);
    // count covers the touches of both fingers, the other fields just touch 0. The delta is
    // measured from the previous frame: the move in frame 3 gives 150 - 100 = 50, and the up in
    // frame 4 carries its own position, so it gives 10, 10 together with Ended. A cancel has no
    // position, so finger 1 stays at 5, 5.
    struct Expect {
        int count;
        TouchPhase phase0;
        glm::vec2 pos0;
        glm::vec2 delta0;
    } frames[] = {
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {2, TouchPhase::Moved, {150, 200}, {50, 0}},
        {2, TouchPhase::Ended, {160, 210}, {10, 10}},
        {1, TouchPhase::Canceled, {5, 5}, {0, 0}},  // finger 1 is the only one left
        {0, TouchPhase::Began, {0, 0}, {0, 0}},
    };
    for (int f = 0; f < 6; ++f) {
        e.StepHeadless();
        const Input& in = e.input();
        ASSERT_EQ(in.touchCount(), frames[f].count) << "frame " << f + 1;
        // Without touches there is no touch 0 to read; the other fields of that row are filler.
        if (frames[f].count == 0) continue;
        EXPECT_EQ(in.GetTouch(0).phase, frames[f].phase0) << "frame " << f + 1;
        EXPECT_EQ(in.GetTouch(0).position, frames[f].pos0) << "frame " << f + 1;
        EXPECT_EQ(in.GetTouch(0).deltaPosition, frames[f].delta0) << "frame " << f + 1;
    }
    EXPECT_TRUE(e.input().GetKeyDown(Key::Space));
    e.StepHeadless();
    EXPECT_FALSE(e.input().GetKeyDown(Key::Space)) << "key-down lasts one frame";
}

TEST(Key, NamesRoundTrip) {
    for (int k = 0; k < int(Key::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
    EXPECT_EQ(KeyFromName("q"), Key::Q);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_FALSE(KeyFromName(""));
}

// Down and Up arrive between the same two BeginFrame calls. The Up is held back, position
// included, until the next BeginFrame, so code that looks once per frame cannot miss the click.
TEST(Input, AClickWithinOneFrameIsSeenAsBeganThenEnded) {
    Input input;
    input.BeginFrame();
    input.Apply({0, InputVerb::Down, 0, {10, 20}, Key::A});
    input.Apply({0, InputVerb::Up, 0, {12, 20}, Key::A});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(10, 20));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(12, 20));
    // An ended touch stays listed for its one Ended frame and is dropped here.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, AFingerThatEndsAndGoesDownAgainWithinAFrameEndsFirst) {
    Input input;
    input.BeginFrame();
    input.Apply({0, InputVerb::Down, 1, {10, 20}, Key::A});
    input.Apply({0, InputVerb::Up, 1, {12, 20}, Key::A});
    input.Apply({0, InputVerb::Down, 1, {30, 40}, Key::A});  // the number handed to the next finger
    input.Apply({0, InputVerb::Move, 1, {31, 40}, Key::A});
    std::vector<std::string> seen;
    // The touches are read before BeginFrame because the events were applied to a frame already
    // begun. The Move arrives while the second Down still waits its turn, so that touch begins at
    // 31, not at 30. Two touches listed in one frame would show as two parts of one entry.
    for (int frame = 0; frame < 4; ++frame) {
        std::string s;
        for (const Touch& t : input.touches())
            s += std::string(TouchPhaseName(t.phase)) + " " + std::to_string(int(t.position.x)) + ";";
        seen.push_back(s);
        input.BeginFrame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10;", "ended 12;", "began 31;", "stationary 31;"}))
        << "each touch of the finger is seen from its beginning to its end, one after the other";
}
