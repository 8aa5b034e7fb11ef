// The touch controller: one tracked finger, the banner band, the drag origin, game start and end.

#include "CoreFixture.h"

using namespace Vorrel;
using Calls = std::vector<std::string>;

namespace {

// Screen 1000 x 2000 px: x / 1000 and y / 2000 give the normalised positions below; the banner
// band is y < 206 px.
struct ControllerTest : CoreFixture {
    Controller* controller = nullptr;
    // The hub exists before the controller, so there are game start and end events to subscribe
    // to. The touch events are static; CoreFixture removes the recording handlers again when the
    // test ends.
    ControllerTest() {
        Hub();
        controller = &engine::GameObject::Create("Controller").AddComponent<Controller>();
        RecordTouches();
    }
    void StartGame() { Hub().StartGame(); }
};

}  // namespace

TEST_F(ControllerTest, TracksOneFingerFromGameStartToItsEnd) {
    controller->maxDistanceStartToDrag = 1.0f;  // the origin never moves
    Script("2 down 0 500 1000\n3 down 1 100 1000\n4 move 0 600 1000\n6 up 0 700 1000\n7 up 1 100 1000\n");
    Frames(1);
    StartGame();
    // Frame 5 has no script line, yet the held finger still gives a drag. In frame 6 the finger
    // lifts at x = 700, but the release reports 0.6, the last position delivered. Finger 1 lifting
    // in frame 7 gives nothing.
    Frames(7);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "drag 0.5,0.5", "drag 0.6,0.5", "drag 0.6,0.5", "release 0.6,0.5"}))
        << "the second finger is ignored, also after the first lifts; the release repeats the last drag";
    EXPECT_EQ(controller->fingerID, -1);
    EXPECT_FALSE(controller->isInputStarted);
}

TEST_F(ControllerTest, NothingBeforeGameStartAndFingersAlreadyDownAreNeverTracked) {
    Script("1 down 0 500 1000\n3 move 0 500 1100\n4 up 0 500 1100\n5 down 0 400 1000\n6 up 0 400 1000\n");
    Frames(2);
    // The game starts after frame 2, with finger 0 down since frame 1. Its move and lift stay
    // silent; only the new press in frame 5 is tracked.
    StartGame();
    Frames(4);
    EXPECT_EQ(Take(), (Calls{"enter 0.4,0.5", "release 0.4,0.5"}));
}

TEST_F(ControllerTest, BannerBandIgnoresTouchesButKeepsTheRelease) {
    Script("1 down 0 500 100\n2 move 0 500 1000\n3 up 0 500 1000\n"       // began in the band: never tracked
           "4 down 0 500 1000\n5 move 0 500 300\n6 move 0 500 150\n7 up 0 500 150\n");  // slides into it
    StartGame();
    // In frame 5 y = 300 is still outside the band, so 0.15 is delivered. In frame 6 y = 150 is
    // inside it, so 0.15 remains the last position.
    Frames(7);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "origin 0.5,0.15", "drag 0.5,0.15", "release 0.5,0.15"}))
        << "no drag while in the band; the release carries the last position delivered";
    SaveManager::saveContainer->noads = true;  // no banner: the band is tracked like the rest
    // Frame numbers go on counting: seven have run, so this touch begins in frame 8.
    Script("8 down 0 500 100\n9 up 0 500 100\n");
    Frames(2);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.05", "release 0.5,0.05"}));
}

TEST_F(ControllerTest, OriginFollowsTheFingerBeyondMaxDistance) {
    controller->maxDistanceStartToDrag = 0.0f;
    Script("1 down 0 500 1000\n2 move 0 600 1000\n3 move 0 600 1000\n");
    StartGame();
    // In frame 2 the finger is 0.1 from the origin, over the limit of 0, so the origin moves onto
    // it. In frame 3 the distance is 0, which is not beyond the limit.
    Frames(3);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "origin 0.6,0.5", "drag 0.6,0.5", "drag 0.6,0.5"}))
        << "origin before drag; a finger resting on the origin moves nothing";
}

TEST_F(ControllerTest, OriginIsPulledToExactlyMaxDistanceFromTheFinger) {
    controller->maxDistanceStartToDrag = 0.1f;
    Script("1 down 0 500 1000\n2 move 0 550 1000\n3 move 0 1000 1000\n");
    StartGame();
    Frames(3);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "drag 0.55,0.5", "origin 0.9,0.5", "drag 1,0.5"}))
        << "within reach the origin stays; beyond it the origin ends 0.1 behind the finger";
    // The finger is 0.5 from the old origin; less the allowed 0.1 that leaves 0.4, which is also
    // how far the origin moved.
    EXPECT_NEAR(controller->currentDistanceStartToDrag, 0.4f, 1e-6f);
}

TEST_F(ControllerTest, GameEndReleasesAHeldFingerOnce) {
    Script("1 down 0 500 1000\n5 up 0 500 1000\n");
    StartGame();
    Frames(2);
    Hub().EndGame(true);
    // These frames pass the scripted lift in frame 5, which must not cause a second release.
    Frames(4);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "drag 0.5,0.5", "release 0.5,0.5"}));
    EXPECT_FALSE(controller->isInputEnabled);
}

TEST_F(ControllerTest, ACancelledTouchIsAReleaseAndFreesTheController) {
    Script("1 down 0 500 1000\n2 cancel 0\n3 down 1 200 1000\n");
    StartGame();
    // Finger 1 goes down one frame after the cancel and is tracked at once, so the cancel must
    // have cleared the held finger.
    Frames(3);
    EXPECT_EQ(Take(), (Calls{"enter 0.5,0.5", "release 0.5,0.5", "enter 0.2,0.5"}));
}

TEST_F(ControllerTest, HistoryCoversOneSecondAndAmplitudeLooksBackDurationSwipe) {
    Frames(1);
    // One entry per frame: 60 at 60 frames a second make up one second.
    EXPECT_EQ(controller->currentMousePos.size(), 60u);
    SaveManager::saveContainer->noads = true;
    StartGame();
    std::string text;
    for (int f = 2; f <= 31; ++f) text += std::to_string(f) + (f == 2 ? " down 0 " : " move 0 ") + std::to_string(f * 10) + " 1000\n";
    Script(text);
    Frames(1);
    EXPECT_EQ(controller->GetMouseAmplitude(), glm::vec2(0.0f)) << "right after the start every entry is the origin";
    // Brings the script to frame 31, where x is 310 px. Fifteen frames earlier it was 160 px, and
    // 150 / 1000 gives 0.15.
    Frames(29);
    // 0.25 s at 1/60 s a frame is 15 frames back: 15 moves of 10 px.
    EXPECT_NEAR(controller->GetMouseAmplitude().x, 0.15f, 1e-6f);
    EXPECT_NEAR(controller->GetMouseAmplitude().y, 0.0f, 1e-6f);
}

TEST_F(ControllerTest, DisablingDropsOnlyTheStartHandler) {
    controller->SetEnabled(false);
    StartGame();
    EXPECT_FALSE(controller->isInputEnabled) << "start handler removed";
    // Set by hand because the start handler is gone; otherwise the flag would already be false and
    // the end handler would prove nothing.
    controller->isInputEnabled = true;
    Hub().EndGame(false);
    EXPECT_FALSE(controller->isInputEnabled) << "end handler kept";
}
