// The demo camera rig: the fixed offset, the first-person placement, the target's lifetime.

#include "CamerasFixture.h"

#include "demo/GameCamera.h"

using Vorrel::Demo::GameCamera;

namespace {

// Checks the demo rig by moving a target object and stepping one frame, after which the rig must
// stand at the target plus its offset. The settings flag chosen in Make() decides between the
// third-person offset and the first-person placement, which is applied on activation.
struct GameCameraTest : CoreFixture {
    Vorrel::GameSettings settings;
    engine::GameObject& target = engine::GameObject::Create("Target");

    // The rig starts at (9, 9, 9), a place no target here leads to, so a rig left alone is easy to
    // tell. The target is set after activation; the rig picks it up in the next frame.
    GameCamera& Make(bool firstPerson) {
        settings.forceFpsCamera = firstPerson;
        Rig rig = MakeRig({9, 9, 9});
        auto& cam = rig.root->AddComponent<GameCamera>();
        cam.defaultPositionOffset = {0, 5, -6};
        cam.gameSettings = &settings;
        rig.root->SetActive(true);
        cam.target = &target.transform();
        return cam;
    }
};

}  // namespace

TEST_F(GameCameraTest, ThirdPersonKeepsTheOffsetAndItsOwnRotation) {
    GameCamera& cam = Make(false);
    EXPECT_EQ(GameCamera::Instance.Get(), &cam);
    target.transform().SetPosition({1, 0, 2});
    target.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    // 1 + 0 = 1, 0 + 5 = 5 and 2 - 6 = -4; the target's 90 degree turn does not rotate the offset.
    ExpectNear(cam.transform().position(), {1, 5, -4}, "target + offset");
    target.transform().Translate({1, 0, 0});
    Frames(1);
    ExpectNear(cam.transform().position(), {2, 5, -4}, "a unit along x moves the rig a unit in the same frame");
    EXPECT_EQ(cam.transform().rotation(), glm::quat(1, 0, 0, 0)) << "the view does not turn with the character";
    ExpectNear(cam.parent->localPosition(), {0, 0, -4}, "the authored holder stays");
}

TEST_F(GameCameraTest, FirstPersonSitsTwoUnitsUpWithTheEyeAheadAndTurnsWithTheTarget) {
    GameCamera& cam = Make(true);
    // Checked before any frame has run: activation alone replaces the authored offset and node
    // poses.
    ExpectNear(cam.defaultPositionOffset, {0, 2, 0}, "offset replaced");
    ExpectNear(cam.vert->localPosition(), {0, 0, 0}, "pitch node on the root");
    EXPECT_EQ(cam.vert->localRotation(), glm::quat(1, 0, 0, 0));
    ExpectNear(cam.parent->localPosition(), {0, 0, 0.23f}, "eye 0.23 ahead");
    target.transform().SetPosition({3, 0, 4});
    target.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    ExpectNear(cam.transform().position(), {3, 2, 4}, "two units above");
    // A yaw of 90 degrees turns local +z into world +x, so the 0.23 ahead is added to x: 3 + 0.23.
    ExpectNear(cam.parent->position(), {3.23f, 2, 4}, "the eye looks where the target looks");
}

TEST_F(GameCameraTest, NoTargetOrADestroyedOneLeavesTheRigWhereItIs) {
    GameCamera& cam = Make(false);
    cam.target = nullptr;
    Frames(1);
    ExpectNear(cam.transform().position(), {9, 9, 9}, "no target");
    cam.target = &target.transform();
    // The rig still holds this target when it is destroyed, and must treat it as no target.
    engine::DestroyImmediate(target);
    Frames(1);
    ExpectNear(cam.transform().position(), {9, 9, 9}, "destroyed target");
}

TEST_F(CoreFixture, ARigWithoutItsChildrenIsReportedOnceAndStillFollows) {
    engine::GameObject& root = engine::GameObject::Create("Bare Rig");
    auto& cam = root.AddComponent<GameCamera>();
    engine::GameObject& t = engine::GameObject::Create("Target");
    t.transform().SetPosition({1, 2, 3});
    cam.target = &t.transform();
    // Two frames, so an error repeated in each frame would be counted twice.
    Frames(2);
    ExpectNear(root.transform().position(), glm::vec3(1, 2, 3) + cam.defaultPositionOffset, "root follows");
    int errors = 0;
    for (const auto& line : events) errors += line.find("\"Bare Rig\": GameCamera needs a child") != std::string::npos;
    EXPECT_EQ(errors, 1);
}
