// Transform conventions: left-handed axes, Euler order Z-X-Y, parent chains.

#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, so axis values that should be 0 may carry
// rounding error.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

// Each case gives the three local axes after the turn. For {90, 90, 0}, pitch takes up from +y to
// +z and yaw then takes +z to +x, so up ends at (1, 0, 0). The opposite order would leave it at
// +z.
TEST(Transform, EulerAnglesTurnTheAxesAsInALeftHandedWorld) {
    struct Case {
        glm::vec3 euler, forward, up, right;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, "identity"},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, "yaw 90 turns forward to +x"},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, "pitch 90 looks down"},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, "roll 90 turns up to -x"},
        // Z first, then X, then Y: roll, then pitch down, then yaw right.
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, "pitch then yaw"},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, "roll then yaw"},
    };
    for (const Case& c : cases) {
        TemplateObject o = GameObject::CreateTemplate();
        o->transform().SetLocalEulerAngles(c.euler);
        ExpectNear(o->transform().forward(), c.forward, c.what);
        ExpectNear(o->transform().up(), c.up, c.what);
        ExpectNear(o->transform().right(), c.right, c.what);
    }
}

TEST(Transform, EulerRoundTripsThroughQuaternions) {
    // No pitch here is 90 or 270, where yaw and roll turn about the same axis and the angles could
    // not be recovered uniquely. Pitch 300 is the same turn as -60 and must come back as 300.
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 135}, {300, 10, 5}, {0, 0, 359}};
    for (const glm::vec3& a : angles) {
        glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(a));
        glm::quat q1 = Transform::EulerToQuat(a), q2 = Transform::EulerToQuat(back);
        // A quaternion and its negation are the same rotation, so a dot product of -1 counts as a
        // match too.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
        ExpectNear(back, a, "angles in [0, 360) come back as given", 1e-3f);
    }
}

TEST(Transform, WorldValuesComposeThroughParents) {
    Engine e;
    GameObject& parent = GameObject::Create("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("c", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved
    // by the parent's 10 to x = 12.
    ExpectNear(child.transform().position(), {12, 0, 0}, "child one unit ahead of a scaled, turned parent");
    ExpectNear(child.transform().lossyScale(), {2, 2, 2}, "scale inherited");
    child.transform().SetPosition({10, 0, 4});
    // The inverse path: subtracting the parent's position leaves (0, 0, 4), undoing the yaw gives
    // (-4, 0, 0), and dividing by scale 2 gives (-2, 0, 0).
    ExpectNear(child.transform().localPosition(), {-2, 0, 0}, "set world, read local");
    // Re-parenting keeps the world pose by default.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {10, 0, 4}, "world pose kept");
    // Without a parent, local scale is world scale, so the child's own value has to take over the
    // 2 it used to inherit.
    ExpectNear(child.transform().localScale(), {2, 2, 2}, "world scale kept");
    ExpectNear(child.transform().forward(), {1, 0, 0}, "world rotation kept");
}

TEST(Transform, LookAtPointsForward) {
    TemplateObject o = GameObject::CreateTemplate();
    o->transform().SetLocalPosition({1, 1, 1});
    // The argument is a point to face, not a direction: from (1, 1, 1) the offset is (0, 0, 4),
    // hence +z.
    o->transform().LookAt({1, 1, 5});
    ExpectNear(o->transform().forward(), {0, 0, 1}, "+z");
    o->transform().LookAt({-3, 1, 1});
    ExpectNear(o->transform().forward(), {-1, 0, 0}, "-x");
    ExpectNear(o->transform().up(), {0, 1, 0}, "up stays up");
}

TEST(Transform, RefusesCycles) {
    Engine e;
    e.log().echoProblems = false;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.transform());
    // b already hangs under a, so this would close a loop that a walk up the parents could never
    // leave. The call must change neither link.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}
