// Bad values from content or game code: clamped with a warning or refused with an error that
// names the object, and never handed to Bullet.

#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

namespace physics_test {
namespace {

// Feeds zero, negative and non-finite values to colliders and bodies, then checks both the report
// and the state that physics kept. Messages gather in the fixture's problems list, whose size
// shows how often a value was reported and whose text must contain the object's quoted name. Bad
// sizes run as a table of builders applied to one object, and a ray measures the shape that
// results. Bad poses, velocities, forces and centres must leave the last good value in force,
// which rays and later frames confirm.
struct SizeCase {
    const char* name;
    std::function<void(GameObject&)> make;
    float expectedHalfWidth;  // along x, seen by a ray from the left
};

class PhysicsBadSizes : public PhysicsFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PhysicsBadSizes, AreClampedToASmallSizeWithAWarningNamingTheObject) {
    GameObject& o = Object("Pebble", {0, 0, 0}, false);
    GetParam().make(o);
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"Pebble\""), std::string::npos) << problems[0];
    // Runs along the x axis through the object's centre, so it meets even a shape that was clamped
    // to a sliver in y.
    auto hit = Physics::Raycast({-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // The ray starts 5 from the centre, so a half width of 1 gives a distance of 4.
    EXPECT_NEAR(hit->distance, 5.0f - GetParam().expectedHalfWidth, 1e-3f);
    Frames(2);  // steps run with the clamped shape
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBadSizes,
    ::testing::Values(
        SizeCase{"BoxWithAZeroAxis", [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize({0, 1, 1}); }, 0.0005f},
        SizeCase{"BoxWithANegativeAxis", [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize({2, -1, 1}); }, 1.0f},
        SizeCase{"SphereWithANegativeRadius", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(-3); }, 0.001f},
        SizeCase{"CapsuleWithANanRadius",
                 [](GameObject& o) {
                     auto& c = o.AddComponent<CapsuleCollider>();
                     // Lays the capsule's length along the ray, so the height is measured and not
                     // the clamped radius.
                     c.SetAxis(CapsuleAxis::X);
                     c.SetRadius(std::nanf(""));
                 },
                 1.0f},  // the 2 m height along x remains
        SizeCase{"BodyWithZeroMass",
                 [](GameObject& o) {
                     o.AddComponent<BoxCollider>();
                     o.AddComponent<Body>().SetMass(0);
                     o.GetComponent<Body>()->SetUseGravity(false);
                 },
                 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

class PhysicsBadValues : public PhysicsFixture {};

TEST_F(PhysicsBadValues, ANonFinitePoseIsRefusedOnceAndTheColliderKeepsItsLastPose) {
    BoxCollider& wall = Box("Wall", {3, 0, 0});
    Body& ball = Ball("Ball", {0, 5, 0});
    // Lets physics take the good poses first, so there is a last pose to keep.
    Frames(1);
    wall.transform().SetPosition({std::nanf(""), 0, 0});
    ball.transform().SetPosition({0, INFINITY, 0});
    Frames(3);
    // Two messages after three frames: a pose that stays bad is reported once per object, not once
    // per frame.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"Wall\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"Ball\""), std::string::npos) << problems[1];
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // The wall still stands at x = 3 with a half width of 0.5, hence 2.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    wall.transform().SetPosition({4, 0, 0});  // a good pose again is taken at once
    // No frame runs after the move, so the query itself has to see the new pose.
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsBadValues, NonFiniteVelocitiesForcesAndCentersAreRefused) {
    Body& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    // A good, non-zero velocity goes in first, so that a refused value can be told from a reset to
    // zero.
    ball.SetVelocity({1, 0, 0});
    ball.SetVelocity({NAN, 0, 0});
    ball.SetAngularVelocity({0, INFINITY, 0});
    ball.AddForce({0, -INFINITY, 0}, ForceMode::Impulse);
    ball.AddForceAtPosition({1, 0, 0}, {NAN, 0, 0});
    ball.GetComponent<SphereCollider>()->SetCenter({0, NAN, 0});
    // One message for each of the five bad calls; AddForceAtPosition counts although only its
    // position is bad.
    EXPECT_EQ(problems.size(), 5u);
    for (const auto& p : problems) EXPECT_NE(p.find("\"Ball\""), std::string::npos) << p;
    EXPECT_EQ(ball.velocity(), glm::vec3(1, 0, 0));
    Frames(5);
    // Five steps of 0.02 s at 1 m/s; an accepted force or velocity would have spoiled this.
    EXPECT_NEAR(ball.transform().position().x, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
