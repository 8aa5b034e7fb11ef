/*
 * Builds a Bullet box from a size that is clamped both when content is validated and when SetSize
 * is called; the setter also reports the changed shape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/FieldTable.h"
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine {

const FieldTable& BoxCollider::Fields() {
    using F = FieldsOf<BoxCollider>;
    static const FieldTable table = F::Table<Collider>(&Collider::Fields, {
        F::Member<&BoxCollider::size_>("size"),
    });
    return table;
}

void BoxCollider::Validate() {
    size_ = ClampSize(size_, "size");
}


void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = ClampSize(size, "size");
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    // Bullet takes half extents. The minimum is applied again because a small scale can shrink an
    // already clamped size.
    glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kMinSize * 0.5f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.5 keeps 0.04, while 0.1 gives 0.02.
    box->setMargin(std::min(0.04f, 0.2f * smallest));
    return box;
}

}  // namespace engine
