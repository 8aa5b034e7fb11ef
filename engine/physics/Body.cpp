/*
 * Connects a component's mass, drag and motion settings to a Bullet rigid body held through a
 * proxy. Enabling corrects the fields and joins the physics world, and disabling leaves it.
 * Changing mass, the kinematic flag or gravity while joined asks the world to rebuild the object,
 * whereas velocities and forces go straight to the rigid body. Without a rigid body, velocities
 * read as zero and motion calls do nothing beyond reporting values that are not finite.
 */
#include "engine/physics/Body.h"

#include "engine/content/FieldTable.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Body::Body() = default;
// Copies the settings but not the proxy, so the copy does not share the original's simulated body;
// it joins the world through its own OnEnable.
Body::Body(const Body& other)
    : Component(other), mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_), useGravity_(other.useGravity_) {}
Body::~Body() = default;

const FieldTable& Body::Fields() {
    using F = FieldsOf<Body>;
    static const FieldTable table = F::Table({
        F::Member<&Body::mass_>("mass"),
        F::Member<&Body::isKinematic_>("isKinematic"),
        F::Member<&Body::useGravity_>("useGravity"),
        F::Member<&Body::drag_>("drag"),
        F::Member<&Body::angularDrag_>("angularDrag"),
    });
    return table;
}

void Body::OnEnable() {
    // Content sets the fields directly: the same checks as the setters, before joining.
    if (!std::isfinite(mass_) || mass_ <= 0.0f) SetMass(mass_);
    drag_ = std::isfinite(drag_) ? std::clamp(drag_, 0.0f, 1.0f) : 0.0f;
    angularDrag_ = std::isfinite(angularDrag_) ? std::clamp(angularDrag_, 0.0f, 1.0f) : 0.0f;
    PhysicsWorld::Get().Add(*this);
}

void Body::OnDisable() {
    // The world may already be gone at this point, so it is looked up with a result that can be
    // null.
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && proxy_) w->Remove(*this);
}

bool Body::Refuse(const glm::vec3& v, const char* what) const {
    if (Finite(v)) return false;
    Log::Error("Body on \"" + gameObject().name + "\": " + what + " is not finite; ignored");
    return true;
}

void Body::SetMass(float mass) {
    // Zero, negative, infinite and NaN masses all become 0.001, which keeps the later division by
    // mass well defined.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("Body on \"" + gameObject().name + "\": mass " + std::to_string(mass) +
                     " is not positive; using 0.001");
        mass = 0.001f;
    }
    mass_ = mass;
    if (proxy_) PhysicsWorld::Get().Rebuild(gameObject());
}

void Body::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (proxy_) PhysicsWorld::Get().Rebuild(gameObject());
}

void Body::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (proxy_) PhysicsWorld::Get().Rebuild(gameObject());
}

glm::vec3 Body::velocity() const {
    return proxy_ && proxy_->rb ? ToGlm(proxy_->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void Body::SetVelocity(const glm::vec3& v) {
    if (Refuse(v, "velocity") || !proxy_ || !proxy_->rb || isKinematic_) return;
    proxy_->rb->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping body in Bullet, so without this call the new
    // value would have no effect until something else woke it.
    proxy_->rb->activate(true);
}

glm::vec3 Body::angularVelocity() const {
    return proxy_ && proxy_->rb ? ToGlm(proxy_->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void Body::SetAngularVelocity(const glm::vec3& w) {
    if (Refuse(w, "angular velocity") || !proxy_ || !proxy_->rb || isKinematic_) return;
    proxy_->rb->setAngularVelocity(ToBt(w));
    proxy_->rb->activate(true);
}

// Passing the object's own position makes the lever arm zero, so the force adds no spin.
void Body::AddForce(const glm::vec3& force, ForceMode mode) { AddForceAtPosition(force, transform().position(), mode); }

void Body::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (Refuse(force, "force") || Refuse(position, "force position") || !proxy_ || !proxy_->rb || isKinematic_) return;
    btRigidBody& rb = *proxy_->rb;
    // The lever arm is taken from the Transform, which may have moved since the last step.
    btVector3 arm = ToBt(position - transform().position());
    btVector3 f = ToBt(force);
    // Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply
    // by it first: an acceleration of 3 on mass 2 is applied as force 6, and 6 / 2 gives 3 again.
    // Forces act over the next step, while impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
    }
    rb.activate(true);
}

bool Body::IsSleeping() const {
    // A body that is merely waiting to be put to sleep still counts as awake.
    return proxy_ && proxy_->rb && !isKinematic_ && proxy_->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
