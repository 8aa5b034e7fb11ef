// The camera rig: its start pose, glides on game or real time, overrides, and pixel conversions.

#include "cameras/CameraManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using Vorrel::CameraController;

// Fixture for the camera rig tests: one engine at 60 frames a second on a 1080 x 1920 screen. Its
// trace listener sorts log texts and camera event names into two lists, which tests compare whole,
// so an extra or reordered entry fails them.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() {
        e.log().echoProblems = false;
        e.time().SetTargetFrameRate(60);
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        e.trace().listener = [this](const nlohmann::json& l) {
            if (l["kind"] == "log") logs.push_back(l["text"].get<std::string>());
            if (l["kind"] == "camera") camera.push_back(l["name"].get<std::string>());
        };
    }
    // The object stays inactive until its position and `cam` are set, because the controller looks
    // for its camera and records its start pose on activation. Activating it earlier would log the
    // missing-camera errors even for a rig that has one.
    CameraController& Rig(bool withCamera = true, glm::vec3 at = {0, 0, 0}) {
        engine::GameObject& o = engine::GameObject::Create("Rig");
        o.SetActive(false);
        o.transform().SetPosition(at);
        if (withCamera) {
            auto& cam = engine::GameObject::Create("Cam", &o.transform()).AddComponent<engine::Camera>();
            auto& rig = o.AddComponent<CameraController>();
            rig.cam = &cam;
            o.SetActive(true);
            return rig;
        }
        auto& rig = o.AddComponent<CameraController>();
        o.SetActive(true);
        return rig;
    }
    void Frames(int n) { StepFrames(e, n); }
    engine::Engine e;
    std::vector<std::string> logs, camera;
};

TEST_F(CameraRig, AGlideCoversItsShareOfTheWayAndLandsExactlyAfterItsDuration) {
    CameraController& rig = Rig();
    Frames(1);
    rig.MoveCamera({100, 0, 0}, true, 2.0f, true, true);  // frame 0 of the glide runs now
    // Step k covers k / 120 of what is left, so after n steps 1 − Π(1 − k/120) of the way is done:
    // about 16 %, 49 %, 93 % and 99.8 % at 0.1, 0.2, 0.4 and 0.6 s of a 2 s glide at 60 frames a second.
    const struct { int frames; float about; } table[] = {{6, 0.16f}, {12, 0.49f}, {24, 0.93f}, {36, 0.998f}};
    // The MoveCamera call has already run the first step, so reaching 6 takes only 5 more frames,
    // then 6, 12 and 12.
    int done = 1;
    for (const auto& row : table) {
        Frames(row.frames - done);
        done = row.frames;
        double left = 1.0;
        // For 6 frames the product 119/120 · 118/120 · … · 114/120 leaves about 0.837, so some 16
        // % of the way is done.
        for (int k = 1; k <= row.frames; ++k) left *= 1.0 - k / 120.0;
        const float share = rig.transform().position().x / 100.0f;
        EXPECT_NEAR(share, 1.0 - left, 1e-4) << "after " << row.frames << " frames";
        EXPECT_NEAR(share, row.about, 0.01f);
    }
    // These 84 frames bring the count to step 120, which covers 120/120 of what is left; that is
    // why the position can be compared without a tolerance.
    Frames(120 - done);
    EXPECT_EQ(rig.transform().position(), glm::vec3(100, 0, 0)) << "on the target in the step progress reaches 2 s";
    Frames(1);
    EXPECT_FALSE(rig.positionLerp.running());
    EXPECT_EQ(camera, (std::vector<std::string>{"glide", "landed"}));
}

TEST_F(CameraRig, ZeroDurationSnapsInTheSameFrame) {
    CameraController& rig = Rig();
    // No frame is stepped before the checks, so both calls must finish their work themselves; the
    // rotation's negative duration has to act like zero.
    rig.MoveCamera({1, 2, 3}, true, 0.0f, true, true);
    rig.RotateCamera(engine::Transform::EulerToQuat({30, 0, 0}), true, -1.0f, true, true);
    EXPECT_EQ(rig.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(rig.transform().eulerAngles().x, 30.0f, 1e-3f);
}

TEST_F(CameraRig, RealTimeGlidesIgnoreTheTimeScaleAndGameTimeGlidesHalt) {
    CameraController& real = Rig();
    CameraController& game = Rig();
    e.time().SetTimeScale(0.0f);
    Frames(1);
    // The last argument picks the clock: true for real time, false for game time. The 70 frames
    // below outlast the one-second glide, yet at time scale 0 the second rig must not move at all.
    real.MoveCamera({10, 0, 0}, true, 1.0f, true, true);
    game.MoveCamera({10, 0, 0}, true, 1.0f, true, false);
    Frames(70);
    EXPECT_EQ(real.transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(game.transform().position(), glm::vec3(0, 0, 0));
}

TEST_F(CameraRig, OverrideStartsFromWhereTheRigIsAndNoOverrideKeepsARunningGlide) {
    CameraController& rig = Rig();
    Frames(1);
    rig.MoveCamera({10, 0, 0}, true, 1.0f, true, false);
    Frames(20);
    // The fourth argument is the override flag. Had this call been accepted, the rig would head
    // for z = 50 instead of finishing at x = 10.
    rig.MoveCamera({0, 0, 50}, true, 1.0f, false, false);  // dropped: a glide runs
    Frames(60);
    EXPECT_EQ(rig.transform().position(), glm::vec3(10, 0, 0));
    rig.MoveCamera({0, 0, 50}, true, 1.0f, false, false);  // the finished glide let go of its hold
    Frames(20);
    const glm::vec3 midway = rig.transform().position();
    EXPECT_GT(midway.z, 0.0f);
    rig.MoveCamera({-10, 0, 0}, true, 0.5f, true, false);  // override: from midway
    // The new glide heads from midway back to z = 0, so its first step, taken inside the call, can
    // only lower z.
    EXPECT_LT(rig.transform().position().z, midway.z + 1e-4f);
    Frames(40);
    EXPECT_EQ(rig.transform().position(), glm::vec3(-10, 0, 0));
}

TEST_F(CameraRig, ResetAndInstantMovesDoNotStopAGlide) {
    CameraController& rig = Rig(true, {0, 5, 0});
    Frames(1);
    rig.MoveCamera({10, 5, 0}, true, 1.0f, true, false);
    Frames(10);
    // The glide works from the rig's current position at each step, so a reset or an instant move
    // only shifts where its next step begins; it still lands on (10, 5, 0).
    rig.ResetCamera();
    EXPECT_EQ(rig.transform().position(), glm::vec3(0, 5, 0));
    rig.MoveCamera({-3, 5, 0}, false, 0.0f, false, false);
    Frames(60);
    EXPECT_EQ(rig.transform().position(), glm::vec3(10, 5, 0)) << "the glide kept pulling to its own target";
    rig.MoveCamera({20, 5, 0}, true, 1.0f, true, false);
    Frames(10);
    rig.StopGlides();
    const glm::vec3 stopped = rig.transform().position();
    // A full glide's length passes here, so a glide that was still alive would have reached x =
    // 20.
    Frames(60);
    EXPECT_EQ(rig.transform().position(), stopped);
}

TEST_F(CameraRig, RotationsGlideAlongTheShorterArc) {
    CameraController& rig = Rig();
    rig.transform().SetEulerAngles({0, 170, 0});
    Frames(1);
    // From 170 to -170 degrees is 20 degrees through 180 but 340 through 0. On the short arc the
    // yaw stays within 10 degrees of straight back, where forward z is at most about -0.98.
    rig.RotateCamera(engine::Transform::EulerToQuat({0, -170, 0}), true, 1.0f, true, false);
    Frames(30);
    // Midway the rig faces backwards (through 180), never forwards (through 0).
    EXPECT_LT(rig.transform().forward().z, -0.9f);
    Frames(40);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(glm::abs(glm::dot(rig.transform().rotation(), engine::Transform::EulerToQuat({0, -170, 0}))), 1.0f, 1e-5f);
}

TEST_F(CameraRig, PixelConversionsUseTheCameraOutput) {
    CameraController& rig = Rig();
    EXPECT_EQ(rig.RatioToPixelPosition({0.5f, 0.25f}), glm::vec2(540, 480));
    EXPECT_EQ(rig.PixelToRatioPosition({540, 480}), glm::vec2(0.5f, 0.25f));
}

TEST_F(CameraRig, WithoutACameraBothErrorsAreLoggedAndTheStartPoseIsKept) {
    CameraController& rig = Rig(false, {1, 2, 3});
    // Both errors arrive during activation, in this order and before any frame runs. With no
    // camera to give an output size, the conversion below returns the ratio unchanged.
    EXPECT_EQ(logs, (std::vector<std::string>{"Please serialize your cameras for performance",
                                              "No camera found in children to bypass missing serialization"}));
    EXPECT_EQ(rig.startPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(rig.RatioToPixelPosition({0.5f, 0.25f}), glm::vec2(0.5f, 0.25f));
}

TEST_F(CameraRig, TheManagerMakesItsDefaultRigCurrent) {
    CameraController& rig = Rig();
    engine::GameObject& o = engine::GameObject::Create("CameraManager");
    o.SetActive(false);
    o.AddComponent<Vorrel::CameraManager>().defaultCameraController = &rig;
    o.SetActive(true);
    EXPECT_EQ(Vorrel::CameraManager::CurrentCameraController.Get(), &rig);
    // Only the rig is destroyed, not the manager; the static reference must then read as null
    // rather than keep pointing at the dead rig.
    engine::DestroyImmediate(rig.gameObject());
    EXPECT_EQ(Vorrel::CameraManager::CurrentCameraController.Get(), nullptr);
}

}  // namespace
