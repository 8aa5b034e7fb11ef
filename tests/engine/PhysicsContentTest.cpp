// Physics components loaded from content: the fields reach the components, bad sizes are clamped
// with a warning, and the loaded scene collides.

#include "ContentFixture.h"

#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"

namespace {

// Writes a small JSON scene, loads it and compares the components that come out with the values in
// the text. The constructor registers the physics types up front, so that the registry knows names
// such as "BoxCollider" and "Body" by the time a test calls Load. A log listener gathers warnings
// on the way. The closing ray cast runs with no frame stepped after the load, so the loaded
// collider has to be visible to queries at once.
class PhysicsContentTest : public contenttest::ContentFixture {
protected:
    PhysicsContentTest() { engine::PhysicsContent::Register(e.Module<engine::ContentRegistry>()); }
};

TEST_F(PhysicsContentTest, SceneFieldsReachPhysicsComponents) {
    using namespace engine;
    std::vector<std::string> warnings;
    e.log().echoProblems = false;
    // Attached before Load, because the warning about the flat box is raised while the scene is
    // loading.
    e.log().AddListener([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Warning) warnings.emplace_back(t);
    });
    Write("scenes/S.json", R"({"objects": [
      {"id": 1, "name": "Wall", "layer": 25, "position": [5, 0, 0],
       "components": [{"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0]}]},
      {"id": 2, "name": "Bubble", "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true}]},
      {"id": 3, "name": "Pill", "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3, "axis": "Z"}]},
      {"id": 4, "name": "Coin", "components": [{"type": "SphereCollider"},
                                                {"type": "Body", "mass": 2, "isKinematic": true, "useGravity": false, "drag": 0.5}]},
      {"id": 5, "name": "Hero", "components": [{"type": "CharacterMover", "radius": 0.3, "height": 1.8, "stepOffset": 0.2}]},
      {"id": 6, "name": "Flat", "components": [{"type": "BoxCollider", "size": [2, 0, 2]}]}
    ]})");
    ASSERT_TRUE(Load("S")) << errors.Text();

    auto* wall = On<BoxCollider>("Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->size(), glm::vec3(1, 2, 3));
    EXPECT_EQ(wall->center(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(On<SphereCollider>("Bubble")->isTrigger());
    EXPECT_EQ(On<SphereCollider>("Bubble")->radius(), 0.25f);
    EXPECT_EQ(On<CapsuleCollider>("Pill")->axis(), CapsuleAxis::Z);
    EXPECT_EQ(On<CapsuleCollider>("Pill")->height(), 3.0f);
    Body* coin = On<Body>("Coin");
    EXPECT_EQ(coin->mass(), 2.0f);
    EXPECT_TRUE(coin->isKinematic());
    EXPECT_FALSE(coin->useGravity());
    EXPECT_EQ(coin->drag(), 0.5f);
    // 0.2 has no exact binary form, so this equality holds only if the loaded number ends up as
    // the same float as the literal.
    EXPECT_EQ(On<CharacterMover>("Hero")->stepOffset, 0.2f);
    EXPECT_EQ(On<CharacterMover>("Hero")->radius(), 0.3f);

    // Only Flat, with a y size of 0, may warn; a second warning would mean a good value was
    // refused. The assert also guards warnings[0] below.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Flat\""), std::string::npos) << warnings[0];

    // The wall stands on layer 25 with its center raised: a ray at y = 1 meets its face.
    auto hit = Physics::Raycast({0, 1, 0}, {1, 0, 0}, Physics::kInfinity, 1u << 25);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), &wall->gameObject());
    // The center offset puts the box at (5, 1, 0); with an x size of 1 its near face is at 5 - 0.5
    // = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace
