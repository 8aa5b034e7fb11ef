/*
 * Turns a radius, a full height and an axis into a Bullet capsule. The fields are clamped on
 * validation and in the setters, MakeShape applies the object's scale, and MakeCapsuleShape
 * converts the result to Bullet's measures.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/FieldTable.h"
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine {

const EnumTable& EnumNames(CapsuleAxis) {
    static const EnumTable t{"CapsuleAxis", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
    return t;
}

const FieldTable& CapsuleCollider::Fields() {
    using F = FieldsOf<CapsuleCollider>;
    static const FieldTable table = F::Table<Collider>(&Collider::Fields, {
        F::Member<&CapsuleCollider::radius_>("radius"),
        F::Member<&CapsuleCollider::height_>("height"),
        F::Member<&CapsuleCollider::axis_>("axis"),
    });
    return table;
}

void CapsuleCollider::Validate() {
    radius_ = ClampSize(radius_, "radius");
    height_ = ClampSize(height_, "height");
}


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
    // The cross-section must stay round, so the larger of the two other scales wins: along Y with
    // scale (2, 1, 3), the radius grows by 3.
    float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    return MakeCapsuleShape(a, radius_ * across, height_ * scale[a]);
}

std::unique_ptr<btCollisionShape> MakeCapsuleShape(int axis, float radius, float height) {
    radius = std::max(radius, 0.5f * 0.001f);
    // Bullet's height leaves out the caps: radius 0.5 and height 2 give a cylinder of 1, and
    // height 0.8 gives 0, a sphere.
    float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        // btCapsuleShape runs along Y.
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
