// A kinematic body moved by its Transform finds the triggers on the way it went since the last
// physics step, in order along the path, however far it jumped in one frame.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

class PhysicsSweep : public PhysicsFixture {
protected:
    Body& Runner(const glm::vec3& at) {
        Body& b = Ball("Runner", at, 0.4f);
        b.SetIsKinematic(true);
        return b;
    }
    void Triggers(std::initializer_list<float> xs) {
        int i = 0;
        for (float x : xs) Box("T" + std::to_string(i++), {x, 0, 0}, glm::vec3(0.6f), true);
    }
};

TEST_F(PhysicsSweep, AJumpAcrossThreeTriggersEntersAndLeavesEachInPathOrder) {
    Triggers({6.0f, 2.0f, 4.0f});  // made out of path order
    Body& runner = Runner({0, 0, 0});
    Frames(2);
    runner.transform().SetPosition({8, 0, 0});  // 8 m in one step, past all three
    Frames(1);
    EXPECT_EQ(events, (Lines{"T1 enter Runner", "Runner enter T1", "T2 enter Runner", "Runner enter T2",
                             "T0 enter Runner", "Runner enter T0", "T1 exit Runner", "Runner exit T1",
                             "T2 exit Runner", "Runner exit T2", "T0 exit Runner", "Runner exit T0"}));
}

TEST_F(PhysicsSweep, AJumpGoingBackwardsMeetsTheNearerTriggerFirstAndStaysInTheLastOne) {
    Triggers({2.0f, 6.0f});
    Body& runner = Runner({8, 0, 0});
    Frames(2);
    runner.transform().SetPosition({2, 0, 0});  // ends inside T0, passing T1 first
    Frames(1);
    EXPECT_EQ(events, (Lines{"T1 enter Runner", "Runner enter T1", "T0 enter Runner", "Runner enter T0",
                             "T1 exit Runner", "Runner exit T1"}));
    events.clear();
    Frames(3);
    EXPECT_TRUE(events.empty()) << "the overlap at the end of the jump persists without new events";
}

TEST_F(PhysicsSweep, ATriggerAlreadyOverlappedAtTheStartIsNotEnteredAgain) {
    Triggers({0.0f, 3.0f});
    Body& runner = Runner({0, 0, 0});
    Frames(2);
    events.clear();
    runner.transform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(events, (Lines{"T1 enter Runner", "Runner enter T1", "T1 exit Runner", "Runner exit T1",
                             "T0 exit Runner", "Runner exit T0"}));
}

TEST_F(PhysicsSweep, IgnoredLayersAndAStillBodyRaiseNothing) {
    Triggers({3.0f});
    Body& runner = Runner({0, 0, 0});
    runner.gameObject().SetLayer(4);
    physics().IgnoreLayerCollision(4, 0, true);
    Frames(2);
    runner.transform().SetPosition({6, 0, 0});
    Frames(3);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace physics_test
