// The runner: forward run, swerve by the finger, the sideways clamp, arrival, the ragdoll.

#include "DemoFixture.h"

#include "demo/RunnerGoal.h"
#include "demo/RunnerObstacle.h"

#include <cmath>

namespace {

// Steers a runner through its touch handlers and checks its speed, position, animator, ragdoll and
// the way a run ends. The setup runs one frame but leaves the game unstarted, so each test that
// needs running starts it through the hub. Forward motion comes from the running state alone,
// while sideways motion comes from the finger's travel between drag events. A run ends by the hub,
// by a goal or by an obstacle, and the last two must give one game end between them.
struct RunnerTest : DemoFixture {
    CharacterPlayer* runner = nullptr;
    RunnerTest() {
        Floor();
        runner = &Runner();
        Frames(1);
    }
    float X() const { return runner->transform().position().x; }
    float Z() const { return runner->transform().position().z; }
};

}  // namespace

TEST_F(RunnerTest, RunsForwardOnlyBetweenGameStartAndEnd) {
    runner->Controller_OnTouchEnter({0.5f, 0.5f});
    runner->Controller_OnTouchDrag({0.9f, 0.5f});
    Frames(10);
    EXPECT_NEAR(Z(), 0.0f, 1e-4f) << "idle before the start, whatever the touches";
    Hub().StartGame();
    Frames(30);
    EXPECT_NEAR(runner->controller->velocity().z, 10.0f, 1e-3f);
    // Thirty frames are half a second, so 10 units a second give 5 units.
    EXPECT_NEAR(Z(), 5.0f, 0.01f);
    EXPECT_TRUE(runner->animator->GetBool("isWalking"));
    Hub().EndGame(false);
    const float z = Z();
    Frames(10);
    // Exact equality is meant: after the end the runner must not move at all, though its finger is
    // still down.
    EXPECT_EQ(Z(), z);
    EXPECT_TRUE(runner->animator->GetBool("isWalking")) << "the walking bool keeps its last running value";
}

TEST_F(RunnerTest, SwerveFollowsTheFingersTravelWithinTheClamp) {
    struct Case {
        const char* what;
        float sensibility;
        float travel;  // normalised finger travel in one drag event
        float sideways;
    } cases[] = {
        {"0.01 to the right gives 0.005 units a second", 0.5f, 0.01f, 0.005f},
        {"a quick swipe is clamped to 0.8", 10.0f, 0.5f, 0.8f},
        {"and so is one to the left", 10.0f, -0.5f, -0.8f},
        {"a resting finger runs straight", 0.5f, 0.0f, 0.0f},
    };
    Hub().StartGame();
    // Sideways speed is travel times sensibility: 0.01 * 0.5 = 0.005, while 0.5 * 10 = 5 is cut to
    // the limit of 0.8.
    for (const Case& c : cases) {
        runner->inputSensibility = c.sensibility;
        runner->Controller_OnTouchEnter({0.5f, 0.5f});
        runner->Controller_OnTouchDrag({0.5f + c.travel, 0.5f});
        Frames(1);
        EXPECT_NEAR(runner->direction.x, c.sideways, 1e-6f) << c.what;
        EXPECT_NEAR(runner->controller->velocity().x, c.sideways, 1e-3f) << c.what;
        // Travel is counted from the previous drag event and not from the touch-down point, so
        // repeating a position gives zero and stops the swerve before another frame runs.
        runner->Controller_OnTouchDrag({0.5f + c.travel, 0.5f});  // the finger stops
        EXPECT_EQ(runner->direction.x, 0.0f) << c.what;
        runner->Controller_OnTouchRelease({0.5f + c.travel, 0.5f});
    }
}

TEST_F(RunnerTest, AfterReleaseTheSidewaysSpeedDecays) {
    runner->inputSensibility = 10.0f;
    Hub().StartGame();
    runner->Controller_OnTouchEnter({0.4f, 0.5f});
    runner->Controller_OnTouchDrag({0.9f, 0.5f});
    Frames(1);
    runner->Controller_OnTouchRelease({0.9f, 0.5f});
    for (int i = 1; i <= 3; ++i) {
        Frames(1);
        // The swipe starts at the clamp, 0.8, and each frame keeps five sixths of it: 0.667,
        // 0.556, 0.463.
        EXPECT_NEAR(runner->direction.x, 0.8f * std::pow(1.0f - 10.0f / 60, float(i)), 1e-5f) << "frame " << i;
    }
}

TEST_F(RunnerTest, ATunedSensitivityCarriesTheRunnerAcrossTheTrack) {
    // A runner level's tuning: a full-screen swipe over half a second crosses a 4-unit track.
    runner->inputSensibility = 240.0f;
    runner->maxHorizontalValue = 8.0f;
    Hub().StartGame();
    runner->Controller_OnTouchEnter({0.0f, 0.5f});
    // Each event travels 1/30 of the screen, and 240 / 30 = 8 just meets the raised limit; 8 units
    // a second for half a second make 4 units. With the limit left at 0.8 the same swipe would
    // cover 0.4.
    for (int f = 1; f <= 30; ++f) {
        runner->Controller_OnTouchDrag({f / 30.0f, 0.5f});
        Frames(1);
    }
    EXPECT_NEAR(X(), 4.0f, 0.05f);
}

TEST_F(RunnerTest, ArrivingStopsOnceAndIsTraced) {
    Hub().StartGame();
    Frames(6);
    runner->Arrived();
    const float z = Z();
    // The repeated call shows which effects happen once, the trace line, and which happen again,
    // the haptic.
    runner->Arrived();
    EXPECT_FALSE(runner->controller->enabled());
    EXPECT_FALSE(runner->animator->GetBool("isWalking"));
    Frames(5);
    EXPECT_EQ(Z(), z) << "still running, but the mover is off";
    EXPECT_EQ(PlayerLines().size(), 1u) << "one arrival";
    int haptics = 0;
    for (const auto& l : trace) haptics += l["kind"] == "haptic" && l["name"] == "Success";
    EXPECT_EQ(haptics, 2) << "but the Success haptic on every call";
    EXPECT_TRUE(Ends().empty()) << "arriving alone ends nothing";
    // Raised through the shared event rather than by calling the handler, because the subscription
    // itself is being checked.
    Vorrel::Controller::OnTouchEnter.Raise({0.5f, 0.5f});
    EXPECT_FALSE(runner->input) << "the touch handlers were removed on arrival";
}

TEST_F(RunnerTest, TheRagdollIsInertUntilItIsKnockedOver) {
    CharacterPlayer& r = Runner({5, 0, 0});
    engine::GameObject& limb = engine::GameObject::Create("Arm", &r.transform());
    auto& collider = limb.AddComponent<engine::SphereCollider>();
    auto& body = limb.AddComponent<engine::Body>();
    // The part is registered before the frame below, which switches its collider off, makes its
    // body kinematic and moves the limb to layer 13.
    r.ragdollParts.push_back({&body, &collider});
    Frames(1);
    EXPECT_FALSE(collider.enabled());
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(limb.layer(), 13);
    // Even a zero vector knocks the runner over: limbs pass to physics, and the animator is
    // switched off so that it no longer poses them.
    r.SetRagdoll({0, 0, 0});
    EXPECT_TRUE(collider.enabled());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_FALSE(r.animator->enabled());
}

// Regression: the goal and an obstacle met in the same physics step ended the game twice.
TEST_F(RunnerTest, GoalAndObstacleInOneStepEndTheGameOnce) {
    // Both triggers fill the same space, so the runner enters them together. Their near faces are
    // at z = 2.5, well within the 5 units that 30 frames allow.
    Block("Goal", {0, 1, 3}, true).gameObject().AddComponent<RunnerGoal>();
    Block("Rock", {0, 1, 3}, true).gameObject().AddComponent<RunnerObstacle>();
    Hub().StartGame();
    Frames(30);
    EXPECT_EQ(Ends().size(), 1u);
    EXPECT_TRUE(runner->isEnded);
}

TEST_F(RunnerTest, TheGoalWinsAndAnObstacleLosesWithTheRagdoll) {
    Block("Goal", {0, 1, 3}, true).gameObject().AddComponent<RunnerGoal>();
    Hub().StartGame();
    Frames(30);
    EXPECT_EQ(Ends(), (std::vector<bool>{true}));
    // Reaching the goal leaves two trace lines in a fixed order, the arrival and then the
    // completed level.
    EXPECT_EQ(PlayerLines().front().rfind("arrived 0.0,", 0), 0u) << PlayerLines().front();
    EXPECT_EQ(PlayerLines().back().rfind("complete 0.0,", 0), 0u);

    // The second runner and its rock stand 6 units to the side, beyond the reach of the
    // 2-unit-wide goal and the first runner.
    CharacterPlayer& other = Runner({6, 0, 0});
    Block("Rock", {6, 1, 3}, true).gameObject().AddComponent<RunnerObstacle>();
    Frames(1);
    // The hub's start event came before this runner was made, so it is started by hand.
    other.GameManager_OnGameStart();
    Frames(30);
    EXPECT_EQ(Ends(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(other.controller->enabled());
}
