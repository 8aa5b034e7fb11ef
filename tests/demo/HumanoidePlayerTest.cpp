// The joystick humanoid: stick to heading and speed, enemies and the finish, ending once.

#include "DemoFixture.h"

#include "demo/GameCamera.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

using namespace Vorrel::Demo;

namespace {

// Drives a humanoid by calling its touch handlers directly, then runs frames and reads back
// heading, speed, animator values, hub end events and log lines. The shared setup has an order to
// keep: floor and character first, one frame so that Start has run, and then the game start, after
// which a touch can make the character walk. A drag changes the heading at once, while speed,
// turning and movement take a frame to show. Tests that need a scene without this ready-made
// character use DemoFixture or a bare engine instead.
struct HumanoidTest : DemoFixture {
    HumanoidePlayer* player = nullptr;
    HumanoidTest() {
        Floor();
        player = &Humanoid();
        Frames(1);  // Start: touch handlers
        Hub().StartGame();
    }
    // The touch-down point becomes the origin that the drag is measured from, so the order of the
    // two calls matters. No frame runs here: callers that check speed or position have to run one
    // themselves.
    void Drag(glm::vec2 from, glm::vec2 to) {
        player->Controller_OnTouchEnter(from);
        player->Controller_OnTouchDrag(to);
    }
};

}  // namespace

// The proportional cases rest on a joystick distance of 0.04: an offset of 0.02 gives the ratio
// 0.5 and so 0.5 * 3 = 1.5 units a second, while 0.08 would give 2 and is capped at 1.
TEST_F(HumanoidTest, StickGivesHeadingAndSpeed) {
    struct Case {
        const char* what;
        glm::vec2 offset;  // finger minus origin, normalised units
        bool proportional;
        glm::vec3 direction;
        float speed;
    } cases[] = {
        {"straight up the screen heads along world +z", {0, 0.04f}, false, {0, 0, 1}, 3},
        {"screen right is world +x", {0.01f, 0}, false, {1, 0, 0}, 3},
        {"half the joystick distance is half speed", {0.02f, 0}, true, {1, 0, 0}, 1.5f},
        {"the joystick distance or more is full speed", {0, -0.08f}, true, {0, 0, -1}, 3},
        {"without the flag any drag is full speed", {0.001f, 0.001f}, false, {0.7071f, 0, 0.7071f}, 3},
    };
    for (const Case& c : cases) {
        player->hasStickProportionalSpeed = c.proportional;
        Drag({0.5f, 0.5f}, glm::vec2(0.5f) + c.offset);
        Frames(1);
        EXPECT_NEAR(player->direction.x, c.direction.x, 1e-4f) << c.what;
        EXPECT_NEAR(player->direction.z, c.direction.z, 1e-4f) << c.what;
        EXPECT_NEAR(player->curSpeed, c.speed, 1e-4f) << c.what;
        // The animator gets the speed as a share of the full 3 units a second, so 1.5 arrives as
        // 0.5.
        EXPECT_NEAR(player->skin->animator->GetFloat("walkingSpeed"), c.speed / 3.0f, 1e-4f) << c.what;
        // Lifting the finger closes this case's touch before the next case sets a new origin.
        player->Controller_OnTouchRelease(glm::vec2(0.5f));
    }
}

TEST_F(HumanoidTest, AFingerThatRestsOnTheOriginKeepsTheHeading) {
    Drag({0.5f, 0.5f}, {0.6f, 0.5f});
    // Back on the origin the offset is zero and has no direction to normalise, so the heading from
    // the first drag has to survive and the character goes on walking.
    player->Controller_OnTouchDrag({0.5f, 0.5f});
    EXPECT_EQ(player->direction, glm::vec3(1, 0, 0));
    EXPECT_TRUE(player->skin->animator->GetBool("isWalking"));
    // The origin can also be moved during a touch; later drags are then measured from the new
    // point.
    player->Controller_OnStartPosChanged({0.55f, 0.5f});
    EXPECT_EQ(player->inputStartPos, glm::vec2(0.55f, 0.5f));
}

TEST_F(HumanoidTest, WalksWhereItFacesAndTurnsTowardsTheStick) {
    player->rotationSpeed = 0.0f;  // faces the heading at once
    Drag({0.5f, 0.5f}, {0.6f, 0.5f});
    Frames(30);
    const glm::vec3 p = player->transform().position();
    // The tolerance of 0.05 is one frame's travel, 3 / 60.
    EXPECT_NEAR(p.x, 3.0f * 30 / 60, 0.05f) << "half a second at 3 units a second, along +x";
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);

    player->rotationSpeed = 1.0f;  // 1/60 of the remaining turn per frame at 60 fps
    // From facing +x to the new heading +z is a quarter turn, so one frame at this rate covers 90
    // / 60 = 1.5 degrees.
    player->Controller_OnTouchDrag({0.5f, 0.6f});
    const glm::vec3 before = player->transform().forward();
    Frames(1);
    // Rounding can push the dot product of two unit vectors just above 1, where acos returns NaN;
    // the clamp prevents that.
    const float turned = std::acos(std::clamp(glm::dot(before, player->transform().forward()), -1.0f, 1.0f));
    EXPECT_NEAR(turned, glm::radians(90.0f) / 60.0f, 1e-3f);
}

TEST_F(HumanoidTest, AfterReleaseTheSpeedDecaysAndTheCharacterCoasts) {
    Drag({0.5f, 0.5f}, {0.5f, 0.6f});
    // This frame brings the speed up to 3, the value the decay below starts from.
    Frames(1);
    player->Controller_OnTouchRelease({0.5f, 0.6f});
    EXPECT_FALSE(player->skin->animator->GetBool("isWalking"));
    Frames(1);
    // Each coasting frame keeps 1 - 10/60 of the speed, so 3 falls to 2.5 and then to about 2.083.
    EXPECT_NEAR(player->curSpeed, 3.0f * (1 - 10.0f / 60), 1e-4f);
    Frames(1);
    EXPECT_NEAR(player->curSpeed, 3.0f * std::pow(1 - 10.0f / 60, 2.0f), 1e-4f);
    EXPECT_NEAR(player->skin->animator->GetFloat("walkingSpeed"), 1.0f, 1e-6f) << "not updated while coasting";
}

TEST_F(HumanoidTest, EnemiesAreKnownByNameOnly) {
    struct Case {
        const char* name;
        const char* tag;
        bool defeats;
    } cases[] = {
        {"Enemy", "Untagged", true},
        {"BigEnemy 2", "Untagged", true},
        {"enemy", "Untagged", false},       // the match is case-sensitive
        {"Crate", "Enemy", false},          // tags are not looked at
        {"EnemySpawnerWall", "Untagged", true},
    };
    // Each case gets its own character at x = 10, clear of the fixture's player at the origin,
    // which has no finger down and stays out of the way.
    for (const Case& c : cases) {
        HumanoidePlayer& h = Humanoid({10, 0, 0});
        h.gameObject().name = std::string("Player for ") + c.name;
        engine::BoxCollider& wall = Block(c.name, {10, 1, 2}, false, c.tag);
        Frames(1);
        // The hub's game start went by before this character existed, so its handler is called by
        // hand.
        h.GameManager_OnGameStart();
        h.Controller_OnTouchEnter({0.5f, 0.5f});
        h.Controller_OnTouchDrag({0.5f, 0.6f});
        // Forty frames at 3 units a second allow 2 units of travel. The wall's near face is at z =
        // 1.5 and the mover's radius is 0.4, so contact comes after about 1.1 units.
        Frames(40);
        EXPECT_EQ(h.isDefeated, c.defeats) << c.name;
        EXPECT_EQ(h.controller->enabled(), !c.defeats) << c.name << ": a defeat turns the mover off";
        // Both objects have to go before the next case, which builds its own pair in the same
        // place.
        engine::DestroyImmediate(h.gameObject());
        engine::DestroyImmediate(wall.gameObject());
    }
    // Three of the five names defeat the character, and each defeat reports one lost game to the
    // hub.
    EXPECT_EQ(Ends(), (std::vector<bool>{false, false, false}));
}

TEST_F(HumanoidTest, TheFinishWinsAndStopsTheCharacter) {
    Block("Finish line", {0, 1, 2}, true, "Finish");
    Drag({0.5f, 0.5f}, {0.5f, 0.6f});
    Frames(40);
    EXPECT_EQ(Ends(), (std::vector<bool>{true}));
    EXPECT_FALSE(player->controller->enabled());
    EXPECT_EQ(player->DoAction, nullptr) << "the game end makes it idle";
    ASSERT_EQ(PlayerLines().size(), 1u);
    // Searching backwards from position 0 makes rfind a starts-with test. The z value is left open
    // because it depends on the frame in which the trigger is met.
    EXPECT_EQ(PlayerLines()[0].rfind("complete 0.0,", 0), 0u) << PlayerLines()[0];
}

// Regression: a finish and an enemy in the same physics step, or an enemy hit delivered in the
// phase after the win, ended the game twice (a level won and lost, or won twice).
TEST_F(HumanoidTest, AFinishAndAnEnemyInOneStepEndTheGameOnce) {
    Block("Finish", {0, 1, 1.5f}, true, "Finish");  // reaches 0.1 closer than the enemy
    engine::BoxCollider& enemy = Block("Enemy", {0, 1, 1.6f});
    Drag({0.5f, 0.5f}, {0.5f, 0.6f});
    Frames(40);
    // Just the number of ends is checked, not whether the game was won or lost.
    ASSERT_EQ(Ends().size(), 1u);

    // The mover is switched off once the game has ended and brings no more contacts, so the late
    // hit is put together by hand and passed in through the component hook.
    engine::ControllerColliderHit late;
    late.controller = player->controller.Get();
    late.collider = &enemy;
    engine::ComponentHooks::ControllerHit(*player, late);  // a hit from the last move, a phase late
    // A second direct call must add neither a hub event nor a trace line.
    player->CompleteLevel();
    EXPECT_EQ(Ends().size(), 1u);
    EXPECT_EQ(PlayerLines().size(), 1u);
}

TEST_F(HumanoidTest, AGameEndedElsewhereIgnoresLaterHits) {
    // The enemy stands out of reach and no frame runs after the end, so the hit made by hand is
    // the one contact in this test.
    engine::BoxCollider& enemy = Block("Enemy", {0, 1, 5});
    Hub().EndGame(true);
    engine::ControllerColliderHit hit;
    hit.controller = player->controller.Get();
    hit.collider = &enemy;
    engine::ComponentHooks::ControllerHit(*player, hit);
    EXPECT_EQ(Ends(), (std::vector<bool>{true}));
    EXPECT_FALSE(player->isDefeated);
}

TEST_F(HumanoidTest, ANonPositiveJoystickDistanceGivesFullSpeedWithOneWarning) {
    // Dividing the finger's offset by 0 would give infinity, and by -1 a negative ratio; both
    // distances have to fall back to the ratio 1.
    for (float distance : {0.0f, -1.0f}) {
        player->joystickDistance = distance;
        player->hasStickProportionalSpeed = true;
        Drag({0.5f, 0.5f}, {0.51f, 0.5f});
        Frames(2);
        EXPECT_EQ(player->GetJoystickDistanceRatio(), 1.0f);
        EXPECT_FALSE(std::isnan(player->curSpeed));
        EXPECT_NEAR(player->curSpeed, 3.0f, 1e-6f);
    }
    // Two bad values over four frames still leave a single line, so the warning is given once per
    // character and not once per value.
    EXPECT_EQ(LogsMentioning("joystickDistance must be greater than 0"), 1);
}

// The meshes and their materials are in place before HumanoidePlayer is added, because the queue
// is changed while the component is being added: no frame runs before the checks.
TEST(HumanoidMaterial, TheRenderQueueChangeStaysOnTheCharactersOwnMaterial) {
    engine::Engine e;
    e.log().echoProblems = false;
    auto shared = engine::Material::Create("Skin");
    engine::GameObject& other = engine::GameObject::Create("Other");
    auto& otherRenderer = other.AddComponent<engine::SkinnedMeshRenderer>();
    otherRenderer.SetSharedMaterial(shared);
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.AddComponent<engine::CharacterMover>();
    engine::GameObject& body = engine::GameObject::Create("Body", &player.transform());
    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMaterial(shared);
    // This mesh is given no material and comes second among the children, so it shows both that
    // the change stops at the first mesh and that the default material is untouched.
    auto& plain = engine::GameObject::Create("Plain", &player.transform()).AddComponent<engine::SkinnedMeshRenderer>();
    player.AddComponent<HumanoidePlayer>();

    EXPECT_EQ(renderer.sharedMaterial()->renderQueue, 2001);
    EXPECT_TRUE(renderer.hasOwnMaterial());
    EXPECT_EQ(shared->renderQueue, engine::Material::kGeometryQueue) << "the shared asset is left alone";
    EXPECT_EQ(otherRenderer.sharedMaterial()->renderQueue, engine::Material::kGeometryQueue);
    EXPECT_EQ(plain.sharedMaterial()->renderQueue, engine::Material::kGeometryQueue) << "only the first skinned mesh";
    EXPECT_EQ(engine::Material::Default()->renderQueue, engine::Material::kGeometryQueue);
}

// A character with no mover, skin, camera or HUD has to get through three whole touches without
// failing. Repeating them shows that each problem is logged once, and the object's name in the
// message tells several characters apart.
TEST_F(DemoFixture, MissingReferencesAreReportedOnceNamingTheObject) {
    Floor();
    engine::GameObject& o = engine::GameObject::Create("Lonely Walker");
    auto& h = o.AddComponent<HumanoidePlayer>();
    Frames(1);
    Hub().StartGame();
    for (int i = 0; i < 3; ++i) {
        h.Controller_OnTouchEnter({0.5f, 0.5f});
        h.Controller_OnTouchDrag({0.5f, 0.6f});
        Frames(2);
        h.Controller_OnTouchRelease({0.5f, 0.6f});
    }
    EXPECT_EQ(LogsMentioning("\"Lonely Walker\": HumanoidePlayer has no CharacterMover"), 1);
    EXPECT_EQ(LogsMentioning("\"Lonely Walker\": HumanoidePlayer has no skin"), 1);
    EXPECT_EQ(LogsMentioning("\"Lonely Walker\": HumanoidePlayer found no GameCamera"), 1);
    EXPECT_EQ(LogsMentioning("\"Lonely Walker\": HumanoidePlayer found no upper HUD"), 1);
}

// The camera rig has to exist before the humanoid, which HumanoidTest's setup would not allow.
// Nothing here assigns the target: it is set by the time the first frame is over.
TEST_F(DemoFixture, TheHumanoidBecomesTheDemoCamerasTarget) {
    engine::GameObject& rig = engine::GameObject::Create("Rig");
    engine::GameObject& pitch = engine::GameObject::Create("Pitch", &rig.transform());
    engine::GameObject::Create("Holder", &pitch.transform());
    auto& cam = rig.AddComponent<GameCamera>();
    HumanoidePlayer& h = Humanoid();
    Frames(1);
    EXPECT_EQ(cam.target.Get(), &h.transform());
}
