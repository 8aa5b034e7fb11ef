// Ray casts and overlaps: closest hit, layer masks, triggers counted or not, and the world kept
// in step with Transforms.

#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

// Casts rays and overlap spheres into a row of three boxes along +x and compares the answers with
// distances worked out from the boxes' faces. One table varies range, mask and trigger rule over
// the same ray; the other tests add shapes of their own, kept apart from the row by position or by
// a layer mask. Layer gives the mask bit for a layer number, and bits are joined with | to accept
// several layers. Refused rays are counted through the problems list, which the base fixture fills
// from the log.
constexpr uint32_t Layer(int l) { return 1u << l; }

// Along +x from the origin: a trigger (layer 0) at x = 2, a wall on layer 25 at x = 5 and a wall
// on layer 3 at x = 8; every box is 1 m wide, so the faces are at 1.5, 4.5 and 7.5.
class PhysicsRaycast : public PhysicsFixture {
protected:
    PhysicsRaycast() {
        Box("Zone", {2, 0, 0}, glm::vec3(1.0f), true);
        Box("Wall25", {5, 0, 0}).gameObject().SetLayer(25);
        Box("Wall3", {8, 0, 0}).gameObject().SetLayer(3);
        Frames(1);
    }
};

struct RayCase {
    const char* name;
    float maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    // The global setting matters only in rows that use UseGlobal; Collide and Ignore decide for
    // themselves.
    bool globalHitsTriggers;
    const char* expected;  // hit object, or "" for none
    float distance;
};

class PhysicsRaycastTable : public PhysicsRaycast, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastTable, ReturnsTheClosestHitTheMaskAndTriggerRuleAllow) {
    const RayCase& c = GetParam();
    // Set for every row before its cast, so no row depends on the setting another one left behind.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    // The direction has length 2 on purpose: distances must still come out in meters, so the
    // trigger is expected at 1.5 and not at 0.75.
    auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
    if (*c.expected == '\0') {
        // The streamed text is evaluated only when the expectation fails, which is when hit holds
        // a value to read.
        EXPECT_FALSE(hit) << hit->gameObject().name;
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(&hit->transform(), &hit->gameObject().transform());  // no body
}

constexpr float kInf = Physics::kInfinity;
constexpr uint32_t kAll = Physics::kAllLayers;

// Mask and trigger rule filter before the closest hit is chosen: with Layer(3) the ray passes
// faces at 1.5 and 4.5 and reports 7.5. Range is checked against the face: 4.51 reaches the wall
// at 4.5, while 4.0 without triggers finds nothing. Row names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRaycastTable,
    ::testing::Values(
        RayCase{"TriggersCountByDefault", kInf, kAll, QueryTriggers::UseGlobal, true, "Zone", 1.5f},
        RayCase{"IgnoringTriggers", kInf, kAll, QueryTriggers::Ignore, true, "Wall25", 4.5f},
        RayCase{"GlobalRuleOff", kInf, kAll, QueryTriggers::UseGlobal, false, "Wall25", 4.5f},
        RayCase{"CollideOverridesGlobalOff", kInf, kAll, QueryTriggers::Collide, false, "Zone", 1.5f},
        RayCase{"MaskOfLayer25", kInf, Layer(25), QueryTriggers::UseGlobal, true, "Wall25", 4.5f},
        RayCase{"MaskOfLayer3PassesTheCloserWall", kInf, Layer(3), QueryTriggers::UseGlobal, true, "Wall3", 7.5f},
        RayCase{"MaskOfAnEmptyLayer", kInf, Layer(7), QueryTriggers::UseGlobal, true, "", 0},
        RayCase{"ShortRayReachesOnlyTheTrigger", 4.0f, Layer(0) | Layer(25), QueryTriggers::UseGlobal, true, "Zone", 1.5f},
        RayCase{"ShortRayIgnoringTriggers", 4.0f, kAll, QueryTriggers::Ignore, true, "", 0},
        RayCase{"JustReaches", 4.51f, Layer(25), QueryTriggers::UseGlobal, true, "Wall25", 4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsRaycast, MissesBehindTheOriginAndFromInside) {
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {1, 0, 0}));  // passes above every box
    // Starts at the center of Wall25, which spans 4.5 to 5.5. Its layer is in the mask, so it is
    // passed over because the ray begins inside it, not because it is filtered out.
    auto inside = Physics::Raycast({5, 0, 0}, {1, 0, 0}, kInf, Layer(25) | Layer(3));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->gameObject().name, "Wall3");
    // The same for round shapes: an avatar casting from its own position does not hit itself.
    GameObject& ball = Object("Ball", {20, 0, 0}, false);
    ball.AddComponent<SphereCollider>();
    GameObject& pill = Object("Pill", {20, 0, 3}, false);
    pill.AddComponent<CapsuleCollider>();
    // The second ray starts 0.2 above the pill's center, so an off-center start inside the shape
    // is covered too. The range of 2 ends the ball's ray at z = 2, before the pill's center at z =
    // 3.
    for (glm::vec3 from : {glm::vec3(20, 0, 0), glm::vec3(20, 0.2f, 3)}) {
        auto self = Physics::Raycast(from, {0, 0, 1}, 2.0f);
        EXPECT_FALSE(self) << from.z << " hit " << self->gameObject().name << " at " << self->distance;
    }
}

TEST_F(PhysicsRaycast, FollowsMovedScaledAndDeactivatedColliders) {
    BoxCollider& near = Box("Near", {3, 0, 0});
    // Sharing layer 25 with Wall25 lets the mask hide the trigger at 1.5, and leaves a farther
    // wall to be found once this box is gone.
    near.gameObject().SetLayer(25);
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, Layer(25));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    near.transform().SetPosition({4.0f, 0, 0});  // moved between steps: queries see it at once
    // Half the width is now 1, so the near face is at 4 - 1 = 3.
    near.transform().SetLocalScale({2, 1, 1});   // 2 m wide now
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, Layer(25));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    // A step must not change the answer: the same cast is repeated to show that the moved shape
    // survives it.
    Frames(1);
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, Layer(25));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);

    // The offset is in local units: -0.5 times the scale of 2 moves the box to x = 3, and its face
    // to 2.
    near.SetCenter({-0.5f, 0, 0});  // scaled with the object: 1 m to the left
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, Layer(25));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);

    near.gameObject().SetActive(false);
    hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, kInf, Layer(25));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name, "Wall25");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsRaycast, HitsReportTheBodyTheColliderMovesWith) {
    GameObject& root = Object("Cart", {0, 5, 0}, false);
    root.AddComponent<Body>().SetIsKinematic(true);
    GameObject& plate = GameObject::Create("Plate", &root.transform());
    // Relative to the cart at (0, 5, 0), so the plate is at (3, 5, 0), on the ray's path and well
    // above the row of boxes.
    plate.transform().SetLocalPosition({3, 0, 0});
    plate.AddComponent<BoxCollider>();
    auto hit = Physics::Raycast({0, 5, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), &plate);
    EXPECT_EQ(hit->body, root.GetComponent<Body>());
    // The hit object is the plate that owns the collider, but transform() follows the body on the
    // parent. Without a body it is the collider's own object, as the table test checks.
    EXPECT_EQ(&hit->transform(), &root.transform());
}

TEST_F(PhysicsRaycast, RotatedAndRoundShapes) {
    GameObject& o = Object("Tilted", {0, 0, 10}, false);
    o.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    // Half the side is 1, so the turned corner is sqrt(2) from the center and the ray meets it at
    // about 10 - 1.414 = 8.586.
    o.transform().SetEulerAngles({0, 45, 0});  // a corner faces the ray
    GameObject& s = Object("Ball", {0, 0, -10}, false);
    s.AddComponent<SphereCollider>().SetRadius(2);
    GameObject& c = Object("Pill", {0, 10, 0}, false);
    auto& cap = c.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.5f);
    // The height includes both round caps: half of 4 puts the tips at x = -2 and 2. If the caps
    // were added on top, the ray from -5 would stop at 2.5 instead of 3.
    cap.SetHeight(4);
    cap.SetAxis(CapsuleAxis::X);

    auto box = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->distance, 10 - std::sqrt(2.0f), 2e-3f);
    auto ball = Physics::Raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->distance, 8.0f, 2e-3f);
    auto pillEnd = Physics::Raycast({-5, 10, 0}, {1, 0, 0});
    ASSERT_TRUE(pillEnd);
    EXPECT_NEAR(pillEnd->distance, 3.0f, 2e-3f);  // the cap's tip at x = -2
}

TEST_F(PhysicsRaycast, BadRaysAreRefusedWithAnError) {
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nan));
    // One message for each of the three refused rays: a NaN origin, a direction of zero length and
    // a NaN range.
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1.0f));  // empty, not an error
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(PhysicsRaycast, OverlapSphereFindsCollidersOnTheMask) {
    std::vector<Collider*> found;
    // The sphere covers x from 2.3 to 4.7, reaching the trigger that ends at 2.5 and the wall that
    // begins at 4.5. With radius 0.9 it covers 2.6 to 4.4 and falls between them.
    EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.2f, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.2f, found, kAll, QueryTriggers::Ignore), 1);
    // The vector is reused from the call before, so this relies on earlier results not staying in
    // front of the new one.
    EXPECT_EQ(found[0]->gameObject().name, "Wall25");
    EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 0.9f, found), 0);
    EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.2f, found, Layer(3)), 0);
}

}  // namespace
}  // namespace physics_test
