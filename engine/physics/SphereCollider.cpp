/*
 * Validate and SetRadius both pass the radius through ClampSize, and MakeShape builds the Bullet
 * sphere from it and the given scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/FieldTable.h"
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine {

const FieldTable& SphereCollider::Fields() {
    using F = FieldsOf<SphereCollider>;
    static const FieldTable table = F::Table<Collider>(&Collider::Fields, {
        F::Member<&SphereCollider::radius_>("radius"),
    });
    return table;
}

void SphereCollider::Validate() {
    radius_ = ClampSize(radius_, "radius");
}


void SphereCollider::SetRadius(float radius) {
    radius_ = ClampSize(radius, "radius");
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    // The floor applies after scaling, so a zero scale still gives kMinSize; radius 0.5 under
    // scale (1, 2, 3) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(radius_ * s, kMinSize));
}

}  // namespace engine
