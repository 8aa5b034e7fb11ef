#pragma once
// CapsuleCollider: a capsule along one local axis. `height` is the full length, caps included;
// a height below 2 * radius makes a sphere.

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
struct EnumTable;
/// Content names: "X", "Y", "Z".
const EnumTable& EnumNames(CapsuleAxis);

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis axis() const { return axis_; }
    void SetAxis(CapsuleAxis axis);

    /// Content fields: radius, height, axis, and the Collider's.
    static const FieldTable& Fields();

protected:
    void Validate() override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

/// A Bullet capsule along `axis` (0, 1, 2) of full length `height`, caps included.
std::unique_ptr<btCollisionShape> MakeCapsuleShape(int axis, float radius, float height);

}  // namespace engine
