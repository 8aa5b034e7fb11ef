#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = ClampSize(radius, "radius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = ClampSize(height, "height");
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    int a = int(axis_);
    float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    return MakeCapsuleShape(a, radius_ * across, height_ * scale[a]);
}

std::unique_ptr<btCollisionShape> MakeCapsuleShape(int axis, float radius, float height) {
    radius = std::max(radius, 0.5f * 0.001f);
    float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
