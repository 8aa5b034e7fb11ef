#pragma once
// BoxCollider: an oriented box, `size` in the object's local units (scaled with the object).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    /// Full edge lengths; zero or negative axes are clamped to a small size with a warning.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    /// Content fields: size, and the Collider's.
    static const FieldTable& Fields();

protected:
    void Validate() override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
