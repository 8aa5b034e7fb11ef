// The character mover: gravity, ground, sliding along walls, steps, hit callbacks.

#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

class PhysicsMover : public PhysicsFixture {
protected:
    /// Runs `frames` frames, moving `m` with `speed` in each Update.
    void Walk(CharacterMover& m, const glm::vec3& speed, int frames) {
        auto* d = m.GetComponent<Driver>();
        if (!d) d = &m.gameObject().AddComponent<Driver>();
        d->tick = [&m, speed] { m.SimpleMove(speed); };
        Frames(frames);
        d->tick = nullptr;
    }
};

// With nothing below, the fall after n frames of dt is g dt^2 n (n + 1) / 2: speed gains g dt each
// frame before the frame's move.
TEST_F(PhysicsMover, FallsByTheClosedFormAndIgnoresTheVerticalPartOfTheSpeed) {
    CharacterMover& m = Walker("Hero", {0, 10, 0});
    const float y0 = m.transform().position().y;
    const int n = 40;
    Walk(m, {0, 50, 0}, n);
    const float dt = kStep;
    float expected = 9.81f * dt * dt * n * (n + 1) / 2.0f;
    EXPECT_NEAR(y0 - m.transform().position().y, expected, 1e-3f);
    EXPECT_FALSE(m.isGrounded());
    EXPECT_NEAR(m.velocity().y, -9.81f * dt * n, 1e-3f);
}

TEST_F(PhysicsMover, LandsAndStaysGroundedASkinAboveTheFloor) {
    Floor();
    CharacterMover& m = Walker("Hero", {0, 2, 0});
    Walk(m, {0, 0, 0}, 50);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.transform().position().y, 1.0f + m.skinWidth, 2e-3f);
    for (int i = 0; i < 10; ++i) {  // no flicker while standing
        Walk(m, {0, 0, 0}, 1);
        EXPECT_TRUE(m.isGrounded()) << i;
    }
    Walk(m, {2, 0, 0}, 25);  // walking keeps it on the ground at the same height
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.transform().position().y, 1.0f + m.skinWidth, 2e-3f);
    EXPECT_NEAR(m.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(m.velocity().x, 2.0f, 1e-3f);
}

// A wall along x at z = 2 (its face at z = 1.5). Walking diagonally into it keeps the x part.
TEST_F(PhysicsMover, SlidesAlongAWall) {
    Floor();
    Box("Wall", {0, 1, 2}, {40, 2, 1});
    CharacterMover& m = Walker("Hero", {0, 0, 0});
    Walk(m, {3, 0, 3}, 50);  // one second
    glm::vec3 p = m.transform().position();
    EXPECT_NEAR(p.z, 1.5f - 0.4f - m.skinWidth, 5e-3f);
    EXPECT_GT(p.x, 2.8f);  // lost only the frames spent reaching the wall's face
    EXPECT_LE(p.x, 3.0f + 1e-3f);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_TRUE(m.collisionFlags() & CollidedSides);
}

struct StepCase {
    const char* name;
    float ledge;     // height of a block in the way
    bool climbs;
};

class PhysicsMoverSteps : public PhysicsMover, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsMoverSteps, ClimbsLedgesUpToTheStepOffset) {
    const StepCase& c = GetParam();
    Floor();
    Box("Ledge", {3, c.ledge / 2, 0}, {2, c.ledge, 4});
    CharacterMover& m = Walker("Hero", {0, 0, 0});
    Walk(m, {2, 0, 0}, 100);
    glm::vec3 p = m.transform().position();
    if (c.climbs) {
        EXPECT_GT(p.x, 3.0f);
        EXPECT_NEAR(p.y, c.ledge + 1.0f + m.skinWidth, 0.02f);
    } else {
        EXPECT_NEAR(p.x, 2.0f - 0.4f - m.skinWidth, 0.015f);  // the skin, within the sweep's tolerance
        EXPECT_NEAR(p.y, 1.0f + m.skinWidth, 0.02f);
    }
    EXPECT_TRUE(m.isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsMoverSteps,
                         ::testing::Values(StepCase{"LowLedge", 0.2f, true}, StepCase{"AtTheOffset", 0.29f, true},
                                           StepCase{"JustTooHigh", 0.36f, false},
                                           StepCase{"TooHigh", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hits are delivered in the next physics phase, once per collider per move, with the contact.
TEST_F(PhysicsMover, ReportsEachColliderItTouchesToItsObject) {
    Floor();
    Box("Enemy", {2, 1, 0}, {1, 2, 4});
    Box("Zone", {1, 1, 0}, glm::vec3(1.0f), true);  // triggers are never hit
    CharacterMover& m = Walker("Hero", {0, 0.5f, 0});
    m.GetComponent<Recorder>()->recordHits = true;
    std::vector<ControllerColliderHit> hits;
    struct Grab : Component {
        std::vector<ControllerColliderHit>* out = nullptr;
        void OnControllerColliderHit(const ControllerColliderHit& h) override { out->push_back(h); }
    };
    m.gameObject().AddComponent<Grab>().out = &hits;
    Walk(m, {2, 0, 0}, 50);
    auto it = std::find_if(hits.begin(), hits.end(), [](auto& h) { return h.gameObject().name == "Enemy"; });
    ASSERT_NE(it, hits.end());
    EXPECT_EQ(it->controller, &m);
    EXPECT_NEAR(it->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(it->point.x, 1.5f, 1e-2f);
    EXPECT_GT(it->moveDirection.x, 0.99f);  // the frame's move, gravity's share included
    EXPECT_NEAR(it->moveLength, 2.0f * kStep, 1e-3f);
    EXPECT_NE(std::find(events.begin(), events.end(), "Hero hit Floor"), events.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hero hit Zone"), 0);
    // Every frame against the wall reports it once.
    EXPECT_GT(std::count(events.begin(), events.end(), "Hero hit Enemy"), 20);
    EXPECT_NE(std::find(events.begin(), events.end(), "Hero enter Zone"), events.end());
}

TEST_F(PhysicsMover, DestroyingTheHitObjectInsideTheCallbackIsSafe) {
    Floor();
    Box("Enemy", {1.2f, 1, 0}, {1, 2, 4});
    CharacterMover& m = Walker("Hero", {0, 0, 0});
    struct Smash : Component {
        int calls = 0;
        void OnControllerColliderHit(const ControllerColliderHit& h) override {
            ++calls;
            if (h.gameObject().name == "Enemy") DestroyImmediate(h.gameObject());
        }
    };
    auto& smash = m.gameObject().AddComponent<Smash>();
    auto& second = m.gameObject().AddComponent<Smash>();
    Walk(m, {2, 0, 0}, 50);
    EXPECT_GT(m.transform().position().x, 1.5f);  // the way is free once the enemy is gone
    EXPECT_GT(smash.calls, 0);
    EXPECT_LT(second.calls, smash.calls + 1);
}

TEST_F(PhysicsMover, LayersTheMatrixIgnoresAreWalkedThrough) {
    Floor();
    Box("Ghost", {2, 1, 0}, {1, 2, 4}).gameObject().SetLayer(12);
    CharacterMover& m = Walker("Hero", {0, 0, 0});
    m.gameObject().SetLayer(11);
    Physics::IgnoreLayerCollision(11, 12);
    Walk(m, {2, 0, 0}, 100);
    EXPECT_GT(m.transform().position().x, 3.9f);
}

TEST_F(PhysicsMover, BadSpeedsAreRefusedWithAnErrorNamingTheObject) {
    Floor();
    CharacterMover& m = Walker("Hero", {0, 0, 0});
    Walk(m, {0, 0, 0}, 3);
    glm::vec3 before = m.transform().position();
    m.SimpleMove({std::nanf(""), 0, 0});
    m.Move({0, INFINITY, 0});
    EXPECT_EQ(m.transform().position(), before);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"Hero\""), std::string::npos);
}

}  // namespace
}  // namespace physics_test
