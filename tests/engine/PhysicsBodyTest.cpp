// Bodies and the fixed step: falls checked against the integrator's closed form, the kinematic
// switch, impulses, sleeping, gravity, step counting and refused values.

#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

// Semi-implicit Euler: after n steps of dt from rest, a body has fallen g dt^2 n (n + 1) / 2.
float FallAfter(int n, float dt = 0.02f) { return 9.81f * dt * dt * n * (n + 1) / 2.0f; }

// Adds nothing to the fixture; it only gives the plain tests their suite name. GoogleTest builds a
// fresh fixture for each test, so each starts with its own Engine at 50 frames a second, and
// Frames(n) means n fixed steps of 0.02 s.
class PhysicsBody : public PhysicsFixture {};

// The 50 steps take one second: the fall is 9.81 * 0.0004 * 50 * 51 / 2 = 5.003 m, so y ends near
// 94.997. Explicit Euler would move before gaining speed and fall only 4.807 m, far outside the
// tolerance.
TEST_F(PhysicsBody, FallsByTheClosedFormAndWritesItsPoseToTheTransform) {
    Body& b = Ball("Rock", {0, 100, 0});
    Frames(50);
    EXPECT_EQ(physics().stepCount(), 50);
    EXPECT_NEAR(b.transform().position().y, 100.0f - FallAfter(50), 2e-3f);
    EXPECT_NEAR(b.velocity().y, -9.81f * 50 * kStep, 1e-3f);
    EXPECT_FALSE(b.IsSleeping());
}

TEST_F(PhysicsBody, WithoutGravityItKeepsItsVelocity) {
    Body& b = Ball("Puck", {0, 0, 0});
    b.SetUseGravity(false);
    b.SetVelocity({1, 2, 0});
    Frames(25);  // half a second
    EXPECT_NEAR(b.transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsBody, KinematicSwitch) {
    Body& b = Ball("Limb", {0, 10, 0});
    b.SetIsKinematic(true);
    Frames(20);
    EXPECT_EQ(b.transform().position(), glm::vec3(0, 10, 0));  // no gravity while kinematic
    b.AddForce({0, 100, 0}, ForceMode::Impulse);                 // ignored
    b.transform().SetPosition({0, 20, 0});                        // follows its Transform
    Frames(5);
    EXPECT_EQ(b.transform().position(), glm::vec3(0, 20, 0));

    b.SetIsKinematic(false);  // physics takes over: a fall from rest
    // FallAfter(30) is 1.825 m, so y should be about 18.175. Any speed left over from the ignored
    // impulse or from the jump to y = 20 would break this.
    Frames(30);
    EXPECT_NEAR(b.transform().position().y, 20.0f - FallAfter(30), 2e-3f);

    // The body is falling at about 5.9 m/s here. The exact comparisons below hold only if the
    // switch drops that velocity at once instead of letting one more step use it.
    b.SetIsKinematic(true);  // stops where it is
    float y = b.transform().position().y;
    Frames(10);
    EXPECT_EQ(b.transform().position().y, y);
    EXPECT_EQ(b.velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsBody, AKinematicBodyPushesDynamicOnesOutOfItsWay) {
    Floor();
    // Centre height equals the radius, so the ball starts just touching the floor.
    Body& crate = Ball("Crate", {0, 0.4f, 0});
    GameObject& plow = Object("Plow", {-2, 0.5f, 0});
    plow.AddComponent<BoxCollider>();
    plow.AddComponent<Body>().SetIsKinematic(true);
    // Moves the Transform at 2 m/s from Update, so 75 frames (1.5 s) take the plow from x = -2 to
    // x = 1, through the crate's place at x = 0.
    plow.AddComponent<Driver>().tick = [&plow] { plow.transform().Translate({2 * Time::Get().deltaTime(), 0, 0}); };
    Frames(75);
    EXPECT_GT(crate.transform().position().x, 0.5f + 0.4f - 0.05f);  // ahead of the plow's face
}

struct ImpulseCase {
    const char* name;
    glm::vec3 impulse;
    glm::vec3 at;  // offset from the body's origin
    // Expected sign of the spin on each axis; 0 means no spin about that axis.
    glm::vec3 spinSign;
};

class PhysicsBodyImpulse : public PhysicsFixture, public ::testing::WithParamInterface<ImpulseCase> {};

// An impulse J at offset r gives velocity J / m and spin along r x J.
TEST_P(PhysicsBodyImpulse, ChangesVelocityByJOverMassAndSpinsAboutRCrossJ) {
    const ImpulseCase& c = GetParam();
    Body& b = Ball("Coin", {0, 5, 0}, 0.5f);
    b.SetUseGravity(false);
    b.SetMass(2.0f);
    // The call takes a world point, so the body's position is added to the offset. For
    // SidewaysBelowTheCentre, r = (0, -1, 0) and J = (4, 0, 0) give r x J = (0, 0, 4): spin about
    // +z, and a velocity of 4 / 2 = 2 m/s along x.
    b.AddForceAtPosition(c.impulse, glm::vec3(0, 5, 0) + c.at, ForceMode::Impulse);
    // Read before any frame runs: an impulse must show in the velocities immediately, not at the
    // next step.
    glm::vec3 v = b.velocity();
    glm::vec3 w = b.angularVelocity();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i], c.impulse[i] / 2.0f, 1e-5f) << i;
        // Only the direction of the spin is checked, because its size also depends on the body's
        // inertia.
        if (c.spinSign[i] == 0) EXPECT_NEAR(w[i], 0.0f, 1e-5f) << i;
        else EXPECT_GT(w[i] * c.spinSign[i], 0.1f) << i;
    }
    // Spin must not bend the path: with v.y = 2, ten steps lift the body from 5 to 5.4.
    Frames(10);
    EXPECT_NEAR(b.transform().position().y, 5.0f + 10 * kStep * v.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBodyImpulse,
    ::testing::Values(ImpulseCase{"UpThroughTheCentre", {0, 4, 0}, {0, -1, 0}, {0, 0, 0}},
                      ImpulseCase{"SidewaysBelowTheCentre", {4, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                      ImpulseCase{"ForwardAboveTheCentre", {0, 0, 4}, {0, 1, 0}, {1, 0, 0}},
                      ImpulseCase{"UpAndSidewaysOffTheRight", {0, 2, 2}, {1, 0, 0}, {0, -1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, ForceModesScaleAsDocumented) {
    float x = 0.0f;
    // Bodies are placed 10 m apart so that they can't touch. A pointer is returned because a
    // lambda with a deduced return type would try to copy the Body.
    auto fresh = [this, &x](const char* name) {
        Body& b = Ball(name, {x, 0, 0});
        x += 10.0f;
        b.SetUseGravity(false);
        b.SetMass(4.0f);
        return &b;
    };
    Body* force = fresh("Force");
    Body* accel = fresh("Acceleration");
    Body* change = fresh("VelocityChange");
    force->AddForce({8, 0, 0});  // over one step: dv = F dt / m
    accel->AddForce({8, 0, 0}, ForceMode::Acceleration);
    change->AddForce({8, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(change->velocity().x, 8.0f, 1e-5f);
    Frames(1);
    // 8 * 0.02 / 4 = 0.04 m/s; the acceleration below leaves out the mass and gives 0.16.
    EXPECT_NEAR(force->velocity().x, 8.0f * kStep / 4.0f, 1e-5f);
    EXPECT_NEAR(accel->velocity().x, 8.0f * kStep, 1e-5f);
    Frames(1);  // forces last one step
    EXPECT_NEAR(force->velocity().x, 8.0f * kStep / 4.0f, 1e-5f);
}

TEST_F(PhysicsBody, ComesToRestOnTheFloorSleepsAndWakesWhenPushed) {
    Floor();
    Body& b = Ball("Ball", {0, 1, 0}, 0.5f);
    // Five seconds: the half-metre drop takes about a third of one, and the rest lets the ball
    // settle and fall asleep.
    Frames(250);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(b.IsSleeping());
    b.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_FALSE(b.IsSleeping());
    Frames(10);
    // Without friction ten steps at 3 m/s would cover 0.6 m; half of that allows for losses on the
    // floor.
    EXPECT_GT(b.transform().position().z, 0.3f);
}

TEST_F(PhysicsBody, IgnoredLayersPassThroughEachOther) {
    Floor().gameObject().SetLayer(9);
    Body& b = Ball("Ghost", {0, 1, 0});
    b.gameObject().SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    // One second of free fall takes the ball from y = 1 to about -4; a solid floor would have held
    // it near 0.4.
    Frames(50);
    EXPECT_LT(b.transform().position().y, -2.0f);
}

TEST_F(PhysicsBody, TeleportingKeepsVelocityAndChildrenFollow) {
    Body& b = Ball("Cart", {0, 0, 0});
    b.SetUseGravity(false);
    b.SetVelocity({1, 0, 0});
    GameObject& flag = GameObject::Create("Flag", &b.transform());
    flag.transform().SetLocalPosition({0, 2, 0});
    // The flag has a collider but no Body of its own, so its shape belongs to the cart's body,
    // which is why the ray reports the flag's collider together with the cart.
    flag.AddComponent<SphereCollider>().SetRadius(0.25f);
    Frames(10);
    b.transform().SetPosition({10, 0, 0});
    Frames(10);
    // 0.2 m before the jump is overwritten by the teleport to x = 10; another 0.2 m follows at the
    // kept 1 m/s.
    EXPECT_NEAR(b.transform().position().x, 10.2f, 1e-3f);
    auto hit = Physics::Raycast({10.2f, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, flag.GetComponent<SphereCollider>());
    EXPECT_EQ(hit->body, &b);
    // The flag's centre is at y = 2 and its radius is 0.25, so the ray from above meets its top at
    // 2.25, before the cart.
    EXPECT_NEAR(hit->point.y, 2.25f, 1e-3f);
}

TEST_F(PhysicsBody, DestroyedBodiesLeaveNothingBehind) {
    Floor();
    Body& b = Ball("Ball", {0, 3, 0});
    GameObject& o = b.gameObject();
    Frames(5);
    Destroy(o);
    Frames(5);
    // The ray ends at y = 0.5, short of the floor's top at 0, so only a shape left by the ball
    // could be hit.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 9.5f));
}

struct StepCountCase {
    const char* name;
    int fps;
    float timeScale;
    int frames;
    // Game time over the step length: frames / fps * timeScale / 0.02. HalfSpeed gives 50 / 50 *
    // 0.5 / 0.02 = 25.
    long steps;
};

class PhysicsStepCount : public PhysicsFixture, public ::testing::WithParamInterface<StepCountCase> {};

TEST_P(PhysicsStepCount, RunsAsManyStepsAsGameTimeRequiresCarryingTheRest) {
    const StepCountCase& c = GetParam();
    e.time().SetTargetFrameRate(c.fps);
    e.time().SetTimeScale(c.timeScale);
    physics();
    Frames(c.frames);
    EXPECT_EQ(physics().stepCount(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsStepCount,
                         ::testing::Values(StepCountCase{"FiftyFps", 50, 1.0f, 50, 50},
                                           StepCountCase{"SixtyFpsCarriesTheRest", 60, 1.0f, 60, 50},
                                           StepCountCase{"ThirtyFps", 30, 1.0f, 30, 50},
                                           StepCountCase{"HalfSpeed", 50, 0.5f, 50, 25},
                                           StepCountCase{"Paused", 50, 0.0f, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, StepsPerFrameAreBounded) {
    physics().maxStepsPerFrame = 3;
    e.Step(0.2);  // ten steps due, three run, the rest is carried up to the bound
    EXPECT_EQ(physics().stepCount(), 3);
    // No time is added, so these three steps can come only from what the first call carried over.
    e.Step(0.0);
    EXPECT_EQ(physics().stepCount(), 6);
    EXPECT_TRUE(problems.empty());
}

// Two runs of the same scene give the same poses, bit for bit.
TEST(PhysicsDeterminism, TwoRunsOfOneSceneMatchBitForBit) {
    // Uses TEST rather than the fixture, so each run makes the only Engine alive and destroys it
    // before the next run starts.
    auto run = [] {
        Engine e;
        e.time().SetTargetFrameRate(60);
        GameObject& floor = GameObject::Create("Floor");
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        std::vector<Body*> bodies;
        for (int i = 0; i < 20; ++i) {
            GameObject& o = GameObject::Create("B");
            // Columns repeat every 12 balls, while heights differ by 1 m against a diameter of
            // 0.6, so no two overlap at the start but they pile up as they land.
            o.transform().SetPosition({0.3f * (i % 4), 1.0f + i, 0.2f * (i % 3)});
            o.AddComponent<SphereCollider>().SetRadius(0.3f);
            bodies.push_back(&o.AddComponent<Body>());
        }
        for (int f = 0; f < 120; ++f) e.StepHeadless();
        // Positions are copied out because the bodies die with the Engine when the lambda returns.
        std::vector<glm::vec3> out;
        for (Body* b : bodies) out.push_back(b->transform().position());
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
