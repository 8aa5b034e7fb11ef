#pragma once
// Collider: the shape an object presents to physics (base of BoxCollider, SphereCollider,
// CapsuleCollider and CharacterMover). A collider joins the physics world in OnEnable and leaves
// it in OnDisable, and follows its Transform (position, rotation and world scale) as it moves.
//
// Who moves a collider decides what it raises:
//   - a collider with a Body on its object (or a parent) is moved by that body;
//   - a CharacterMover moves itself, and colliders under it follow it;
//   - every other collider is static: moving its Transform teleports it, and two static colliders
//     never raise trigger callbacks with each other, however they overlap.
// A trigger (`isTrigger`) blocks nothing; when it begins or ends overlapping another collider and
// at least one of the two is moved by a body or a mover, every live component on both objects gets
// OnTriggerEnter / OnTriggerExit with the other collider, inside the physics phase.
// A collider that is disabled, deactivated or destroyed while overlapping ends its overlaps
// silently (no exit callback on either side); enabled again while still inside, it enters again.

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <memory>

class btCollisionShape;

namespace engine {

class Body;
class FieldTable;
struct ColliderProxy;

class Collider : public Component {
public:
    ~Collider() override;

    /// Triggers detect overlaps and block nothing. Changing it takes effect at the next step.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// Offset of the shape in the object's local space (scaled with the object).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    /// True while the collider takes part in physics (live and registered).
    bool inPhysics() const { return proxy_ != nullptr; }

    /// Content fields: isTrigger, center (see PhysicsContent).
    static const FieldTable& Fields();

protected:
    Collider();
    /// Copies the settings for Instantiate; the copy joins physics when it is enabled.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    /// Clamps sizes that content set directly, warning as the setters do. Runs before joining.
    virtual void Validate() {}
    /// Subclasses call this when a shape setting changes, to remake the shape if registered.
    void ShapeChanged();
    /// The Bullet shape for this collider at world `scale` (sizes already valid, see Clamp*).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    /// A positive size: zero, negative or non-finite values become kMinSize with a warning.
    float ClampSize(float value, const char* field) const;
    glm::vec3 ClampSize(const glm::vec3& value, const char* field) const;

    static constexpr float kMinSize = 0.001f;

private:
    friend class PhysicsWorld;

    std::unique_ptr<ColliderProxy> proxy_;  // Bullet state while registered
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
