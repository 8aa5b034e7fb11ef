#pragma once
// Body: puts its object under physics. A dynamic body (the default) is moved by gravity, forces
// and contacts, and writes its pose back to the Transform after every fixed step; a kinematic
// body is moved only by its Transform and pushes dynamic bodies out of its way.
//
// The body's shape is the first enabled collider on its own object (its center offsets the shape
// from the body's origin); further colliders on the object, and colliders on child objects, move
// with the body (they detect triggers but add no mass). A body without a collider still falls.
// Moving the Transform of a dynamic body teleports it and keeps its velocity.

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class FieldTable;
struct BodyProxy;

enum class ForceMode {
    Force,           ///< newtons, applied over the next fixed step
    Acceleration,    ///< metres per second squared, over the next step, whatever the mass
    Impulse,         ///< newton-seconds, applied at once
    VelocityChange,  ///< metres per second, applied at once, whatever the mass
};

class Body final : public Component {
public:
    Body();
    Body(const Body& other);
    ~Body() override;

    /// Kilograms; zero, negative or non-finite values become a small mass with a warning.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Kinematic bodies follow their Transform and ignore forces and gravity.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear and angular damping, 0 (none) to 1 (stops within a second).
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }

    /// Metres per second, world space. Non-finite values are refused with an error.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// Radians per second about the world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    /// A force through the body's origin. Ignored by kinematic bodies and while not in physics.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it also spins the body about its origin.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

    /// A body at rest for a while sleeps (costs nothing) until something touches or pushes it.
    bool IsSleeping() const;

    /// Content fields: mass, isKinematic, useGravity, drag, angularDrag.
    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool Refuse(const glm::vec3& v, const char* what) const;

    std::unique_ptr<BodyProxy> proxy_;  // Bullet state while in physics
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
};

}  // namespace engine
