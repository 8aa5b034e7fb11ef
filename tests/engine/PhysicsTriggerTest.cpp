// Trigger entry and exit: who raises them, to whom, and what is safe inside a callback.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

enum class Mover { DynamicBody, KinematicBody, CharacterMover, StaticMovedByTransform };

struct PassCase {
    const char* name;
    Mover mover;
    bool movingIsTrigger;  // else the still object is the trigger
    Lines expected;
};

class PhysicsTriggerPass : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

// Something crosses a still box 1 m wide at 3 m/s along +x, from x = -3 to x = +3.
TEST_P(PhysicsTriggerPass, RaisesOneEntryAndOneExitOnBothObjectsOnlyWhenSomethingMoves) {
    const PassCase& c = GetParam();
    Floor();
    Box("Gate", {0, 1, 0}, glm::vec3(1.0f), !c.movingIsTrigger);
    GameObject* moving = nullptr;
    std::function<void()> tick;
    switch (c.mover) {
        case Mover::DynamicBody: {
            Body& b = Ball("Runner", {-3, 1, 0}, 0.4f, c.movingIsTrigger);
            b.SetUseGravity(false);
            b.SetVelocity({3, 0, 0});
            moving = &b.gameObject();
            break;
        }
        case Mover::KinematicBody:
        case Mover::StaticMovedByTransform: {
            Body* b = nullptr;
            if (c.mover == Mover::KinematicBody) {
                b = &Ball("Runner", {-3, 1, 0}, 0.4f, c.movingIsTrigger);
                b->SetIsKinematic(true);
                moving = &b->gameObject();
            } else {
                moving = &Box("Runner", {-3, 1, 0}, glm::vec3(0.8f), c.movingIsTrigger).gameObject();
            }
            tick = [moving] { moving->transform().Translate({3 * Time::Get().deltaTime(), 0, 0}); };
            break;
        }
        case Mover::CharacterMover: {
            CharacterMover& m = Walker("Runner", {-3, 0, 0});
            moving = &m.gameObject();
            tick = [&m] { m.SimpleMove({3, 0, 0}); };
            break;
        }
    }
    if (tick) moving->AddComponent<Driver>().tick = tick;
    Frames(100);  // two seconds: 6 m
    EXPECT_GT(moving->transform().position().x, 2.9f);
    EXPECT_EQ(events, c.expected);
}

// The trigger's object is called first.
const Lines kGateIsTrigger = {"Gate enter Runner", "Runner enter Gate", "Gate exit Runner", "Runner exit Gate"};
const Lines kRunnerIsTrigger = {"Runner enter Gate", "Gate enter Runner", "Runner exit Gate", "Gate exit Runner"};

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerPass,
    ::testing::Values(
        PassCase{"DynamicBodyThroughStillTrigger", Mover::DynamicBody, false, kGateIsTrigger},
        PassCase{"DynamicTriggerOverStillSolid", Mover::DynamicBody, true, kRunnerIsTrigger},
        PassCase{"KinematicBodyThroughStillTrigger", Mover::KinematicBody, false, kGateIsTrigger},
        PassCase{"KinematicTriggerOverStillSolid", Mover::KinematicBody, true, kRunnerIsTrigger},
        PassCase{"CharacterMoverThroughStillTrigger", Mover::CharacterMover, false, kGateIsTrigger},
        // Two static colliders never raise anything, however one of them is moved.
        PassCase{"StaticSolidMovedThroughStaticTrigger", Mover::StaticMovedByTransform, false, {}},
        PassCase{"StaticTriggerMovedOverStaticSolid", Mover::StaticMovedByTransform, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerPass, StaticTriggersOverlappingFromTheStartRaiseNothing) {
    Box("A", {0, 0, 0}, glm::vec3(2.0f), true);
    Box("B", {0.5f, 0, 0}, glm::vec3(2.0f), true);
    Box("C", {0, 0.5f, 0}, glm::vec3(2.0f), false);
    Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(physics().triggerOverlapCount(), 0u);
}

// A body resting inside a trigger (gravity off, so it stays).
class PhysicsTriggerInside : public PhysicsFixture {
protected:
    PhysicsTriggerInside() {
        zone = &Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
        ball = &Ball("Ball", {0, 0, 0});
        ball->SetUseGravity(false);
        Frames(2);
        EXPECT_EQ(events, (Lines{"Zone enter Ball", "Ball enter Zone"}));
        events.clear();
    }
    BoxCollider* zone = nullptr;
    Body* ball = nullptr;
};

// Deactivating either side ends the overlap without an exit; activating it again while still
// inside enters again.
TEST_F(PhysicsTriggerInside, DeactivatingEitherSideEndsTheOverlapSilentlyAndReactivatingEntersAgain) {
    for (GameObject* side : {&zone->gameObject(), &ball->gameObject()}) {
        SCOPED_TRACE(side->name);
        side->SetActive(false);
        Frames(3);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(physics().triggerOverlapCount(), 0u);
        side->SetActive(true);
        Frames(2);
        EXPECT_EQ(events, (Lines{"Zone enter Ball", "Ball enter Zone"}));
        events.clear();
    }
}

TEST_F(PhysicsTriggerInside, DisablingTheColliderAloneDoesTheSame) {
    zone->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(events.empty());
    zone->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(events, (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(PhysicsTriggerInside, TurningTheTriggerSolidEndsTheOverlapWithAnExit) {
    zone->SetIsTrigger(false);
    Frames(2);
    EXPECT_EQ(events, (Lines{"Zone exit Ball", "Ball exit Zone"}));
}

TEST_F(PhysicsTriggerInside, MovingAndRebuildingKeepsTheOverlapWithoutNewEvents) {
    zone->SetSize(glm::vec3(2.5f));            // the shape is made again
    ball->transform().Translate({0.1f, 0, 0});  // the body is teleported
    ball->SetMass(3.0f);
    Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(physics().triggerOverlapCount(), 1u);
}

// What a trigger callback does to the scene, and what must follow.
enum class Action { DestroyOtherNow, DestroySelfNow, DeactivateSelf, DestroySelfLater, DisableOtherCollider };

class Saboteur : public Component {
public:
    Action action = Action::DestroyOtherNow;

protected:
    void OnTriggerEnter(Collider& other) override {
        switch (action) {
            case Action::DestroyOtherNow: DestroyImmediate(other.gameObject()); break;
            case Action::DestroySelfNow: DestroyImmediate(gameObject()); break;
            case Action::DeactivateSelf: gameObject().SetActive(false); break;
            case Action::DestroySelfLater: Destroy(gameObject()); break;
            case Action::DisableOtherCollider: other.SetEnabled(false); break;
        }
    }
};

struct SabotageCase {
    const char* name;
    Action action;
    Lines expected;  // what the recorders saw, up to one second later
};

class PhysicsTriggerSabotage : public PhysicsFixture, public ::testing::WithParamInterface<SabotageCase> {};

// The zone's object has a saboteur before its recorder; a ball falls into the zone. Delivery stops
// for whatever the callback took away, nothing dangles, and no exit follows a removal.
TEST_P(PhysicsTriggerSabotage, ChangingTheSceneInsideACallbackIsSafe) {
    GameObject& zone = Object("Zone", {0, 0, 0}, false);
    zone.AddComponent<Saboteur>().action = GetParam().action;
    zone.AddComponent<Recorder>().log = &events;
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    Ball("Ball", {0, 1.5f, 0});
    Frames(50);
    EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerSabotage,
    ::testing::Values(
        SabotageCase{"DestroyOtherNow", Action::DestroyOtherNow, {}},
        SabotageCase{"DestroySelfNow", Action::DestroySelfNow, {}},
        SabotageCase{"DeactivateSelf", Action::DeactivateSelf, {}},
        // A deferred destroy leaves both objects whole until the end of the frame.
        SabotageCase{"DestroySelfLater", Action::DestroySelfLater, {"Zone enter Ball", "Ball enter Zone"}},
        SabotageCase{"DisableOtherCollider", Action::DisableOtherCollider, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerPass, OnlyLiveComponentsAreCalled) {
    Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true).gameObject().GetComponent<Recorder>()->SetEnabled(false);
    Ball("Ball", {0, 0, 0}).SetUseGravity(false);
    Frames(2);
    EXPECT_EQ(events, (Lines{"Ball enter Zone"}));
}

TEST_F(PhysicsTriggerPass, IgnoredLayersRaiseNothingAndIgnoringEndsCurrentOverlaps) {
    GameObject& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true).gameObject();
    zone.SetLayer(8);
    Body& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    ball.gameObject().SetLayer(9);
    Frames(2);
    ASSERT_EQ(events.size(), 2u);
    events.clear();
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Frames(2);
    EXPECT_EQ(events, (Lines{"Zone exit Ball", "Ball exit Zone"}));
    events.clear();
    Physics::IgnoreLayerCollision(8, 9, false);
    Frames(2);
    EXPECT_EQ(events, (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

// A trigger on a child of a moving body is moved by that body: it meets static colliders, but
// never the body it belongs to.
TEST_F(PhysicsTriggerPass, ATriggerUnderAMovingBodyMovesWithItAndIgnoresItsOwnBody) {
    Box("Post", {3, 1.2f, 0});  // above the cart, in the sensor's way
    Body& cart = Ball("Cart", {0, 0, 0});
    cart.SetUseGravity(false);
    cart.SetVelocity({3, 0, 0});
    GameObject& sensor = Object("Sensor", {0, 0, 0});
    sensor.transform().SetParent(&cart.transform());
    sensor.transform().SetLocalPosition({0, 0.5f, 0});
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);  // overlaps the cart's own sphere too
    Frames(100);
    EXPECT_EQ(events, (Lines{"Sensor enter Post", "Post enter Sensor", "Sensor exit Post", "Post exit Sensor"}));
}

TEST_F(PhysicsTriggerPass, ADisabledMoverEntersNoTriggers) {
    Floor();
    Box("Finish", {1, 1, 0}, glm::vec3(1.0f), true);
    CharacterMover& m = Walker("Runner", {-1, 0, 0});
    m.gameObject().AddComponent<Driver>().tick = [&m] { m.SimpleMove({3, 0, 0}); };
    Frames(5);
    m.SetEnabled(false);
    float x = m.transform().position().x;
    Frames(50);
    EXPECT_EQ(m.transform().position().x, x);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace physics_test
