#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = ClampSize(radius, "radius");
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * s, kMinSize));
}

}  // namespace engine
