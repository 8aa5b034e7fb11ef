#pragma once
// SphereCollider: a sphere; under a non-uniform scale the largest axis scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    /// Zero or negative radii are clamped to a small size with a warning.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    /// Content fields: radius, and the Collider's.
    static const FieldTable& Fields();

protected:
    void Validate() override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
