// The runner's follow rig: the partial sideways follow, the frame-rate lerp, the fixed pitch,
// the snap on reset, first person.

#include "CamerasFixture.h"

#include "cameras/GameCameraController.h"
#include "demo/CharacterPlayer.h"

namespace {

// Puts a GameCameraController on the three-level rig from MakeRig and lets it follow a runner. The
// rig's goal is the runner's position with x divided by xDiv, plus the offset. Make() configures
// and activates the rig, the first frame finds the runner and snaps to it, and later frames close
// the gap step by step. Tests move the runner between frames and compare the rig's position with
// worked values.
struct FollowRigTest : CoreFixture {
    Vorrel::GameSettings settings;
    Rig rig;
    GameCameraController* cam = nullptr;
    engine::GameObject& runner = engine::GameObject::Create("Runner");

    FollowRigTest() {
        Hub();
        runner.AddComponent<CharacterPlayer>();
    }
    // All fields and the first-person setting are written before the root is activated. The rig
    // starts at y = 50, far from any goal used here, so a snap cannot be mistaken for standing
    // still.
    GameCameraController& Make(float xDiv = 2.0f, bool firstPerson = false) {
        settings.forceFpsCamera = firstPerson;
        rig = MakeRig({0, 50, 0});
        cam = &rig.root->AddComponent<GameCameraController>();
        cam->positionOffset = {0, 3, -5};
        cam->eulerAnglesOffset = {20, 10, 0};
        cam->xDiv = xDiv;
        cam->gameSettings = &settings;
        cam->camera = rig.camera;
        rig.root->SetActive(true);
        return *cam;
    }
    glm::vec3 RigAt() const { return rig.root->transform().position(); }
};

}  // namespace

TEST_F(FollowRigTest, SnapsToTheRunnerThenFollowsItsSidewaysMoveOnlyPartly) {
    runner.transform().SetPosition({10, 1, 4});
    Make();
    Frames(1);  // the start sequence finds the runner and snaps
    EXPECT_EQ(cam->target.Get(), &runner.transform());
    // 10 / 2 + 0 = 5, 1 + 3 = 4 and 4 - 5 = -1.
    ExpectNear(RigAt(), {5, 4, -1}, "x halved, y and z in full, plus the offset");
}

TEST_F(FollowRigTest, EachLateFrameCoversFrameTimeTimesLerpSpeedOfTheGap) {
    struct Case {
        const char* what;
        int fps;
        float share;  // of the remaining gap covered in one frame
    } cases[] = {
        {"60 fps: 12/60 of the way", 60, 0.2f},
        {"12 fps: the whole way", 12, 1.0f},
        {"5 fps: clamped to the whole way", 5, 1.0f},
    };
    for (const Case& c : cases) {
        e->time().SetTargetFrameRate(c.fps);
        runner.transform().SetPosition({0, 0, 0});
        Make();
        Frames(1);
        // Moved only after the snap, so exactly 10 units of gap are open. At 60 fps one frame
        // covers 2 of them; at 5 fps 12/5 = 2.4 is clamped to 1, so the rig does not overshoot.
        runner.transform().SetPosition({0, 0, 10});
        const float before = RigAt().z;
        Frames(1);
        EXPECT_NEAR(RigAt().z - before, 10.0f * c.share, 1e-3f) << c.what;
        // Removes this rig before the next case builds its own at another frame rate.
        engine::DestroyImmediate(*rig.root);
    }
}

TEST_F(FollowRigTest, ThePitchNodeEndsEveryFrameAtTheWorldAngles) {
    Make();
    // Turning the root would carry the pitch child along, so the world angles hold only if the
    // controller sets them again in each frame.
    rig.root->transform().SetEulerAngles({0, 45, 15});
    runner.transform().SetPosition({2, 0, 3});
    Frames(3);
    const glm::quat want = engine::Transform::EulerToQuat({20, 10, 0});
    EXPECT_NEAR(std::abs(glm::dot(rig.pitch->rotation(), want)), 1.0f, 1e-5f);
}

TEST_F(FollowRigTest, AGameResetSnapsToTheRunnerAndPutsTheCameraBackAtRest) {
    Make();
    Frames(1);
    runner.transform().SetPosition({4, 0, 30});
    rig.camera->SetLocalPosition({1, 2, 3});
    rig.camera->SetLocalEulerAngles({0, 30, 0});
    // No frame runs between the reset and the checks, so the snap happens inside the call: 4 / 2 =
    // 2, 0 + 3 = 3, 30 - 5 = 25.
    Hub().ResetGame(true);
    ExpectNear(RigAt(), {2, 3, 25}, "snapped at once");
    ExpectNear(rig.camera->localPosition(), {0, 0, 0}, "camera at rest");
    EXPECT_EQ(rig.camera->localRotation(), glm::quat(1, 0, 0, 0));

    engine::DestroyImmediate(runner);
    Hub().ResetGame(false);  // the runner went with its level: only the camera is reset
    ExpectNear(RigAt(), {2, 3, 25}, "nothing to snap to");
}

TEST_F(FollowRigTest, WithoutARunnerItWaitsAndFindsTheNextOne) {
    engine::DestroyImmediate(runner);
    Make();
    Frames(3);
    ExpectNear(RigAt(), {0, 50, 0}, "nothing to follow: the rig stays");
    engine::GameObject& next = engine::GameObject::Create("Next Runner");
    next.transform().SetPosition({6, 0, 0});
    next.AddComponent<CharacterPlayer>();
    // The search goes on after the start sequence: one frame is enough to find the new runner and
    // snap to 6 / 2 = 3.
    Frames(1);
    EXPECT_EQ(cam->target.Get(), &next.transform());
    ExpectNear(RigAt(), {3, 3, -5}, "found and snapped");
}

TEST_F(FollowRigTest, FirstPersonFramingIgnoresTheAuthoredOffset) {
    runner.transform().SetPosition({10, 1, 4});
    Make(2.0f, true);
    Frames(1);
    // The offset (0, 3, -5) gives way to two units up: 10 / 2 = 5, 1 + 2 = 3, and z stays 4.
    ExpectNear(RigAt(), {5, 3, 4}, "two units up, x still halved");
    ExpectNear(rig.holder->localPosition(), {0, 0, 0.23f}, "holder 0.23 forward of the pitch node");
    ExpectNear(rig.pitch->localPosition(), {0, 0, 0}, "pitch node on the root");
}

TEST_F(FollowRigTest, AnXDivOfZeroFollowsFullyWithAWarning) {
    runner.transform().SetPosition({10, 0, 0});
    Make(0.0f);
    Frames(1);
    EXPECT_EQ(cam->xDiv, 1.0f);
    EXPECT_NEAR(RigAt().x, 10.0f, 1e-5f);
    int warnings = 0;
    // rfind with position 0 matches only at the start of the line, so this counts lines that begin
    // with the warning.
    for (const auto& line : events) warnings += line.rfind("warning: object \"Rig\": GameCameraController.xDiv is 0", 0) == 0;
    EXPECT_EQ(warnings, 1);
}
