/*
 * Keeps a collider's settings in step with its registration in the physics world. Enabling
 * validates, then registers; disabling unregisters. Setters store the value and call ShapeChanged,
 * which reaches the world only while a proxy exists. ClampSize gives subclasses such as
 * CharacterMover positive, finite sizes.
 */
#include "engine/physics/Collider.h"

#include "engine/content/FieldTable.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <string>

namespace engine {

Collider::Collider(const Collider& other) : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::Collider() = default;
// Defined here because destroying proxy_ needs the complete ColliderProxy, which the header only
// forward-declares.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error(type().name + " on \"" + gameObject().name + "\": center is not finite; kept the old one");
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::OnEnable() {
    Validate();
    PhysicsWorld::Get().Add(*this);
}

const FieldTable& Collider::Fields() {
    using F = FieldsOf<Collider>;
    static const FieldTable table = F::Table({
        F::Member<&Collider::isTrigger_>("isTrigger"),
        F::Member<&Collider::center_>("center"),
    });
    return table;
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && proxy_) w->Remove(*this);
}

void Collider::ShapeChanged() {
    // Without a proxy there is no shape to remake; the stored setting waits for registration.
    if (!proxy_) return;
    // Rebuilds the whole object, not just this collider, since its shape may belong to a Body
    // there.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Rebuild(gameObject());
}

float Collider::ClampSize(float value, const char* field) const {
    // Tiny positive sizes are raised silently: 0.0004 gives 0.001, while -2 or NaN gives 0.001
    // with a warning.
    if (std::isfinite(value) && value > 0.0f) return std::max(value, kMinSize);
    Log::Warning(type().name + " on \"" + gameObject().name + "\": " + field + " " + std::to_string(value) +
                 " is not a positive size; using " + std::to_string(kMinSize));
    return kMinSize;
}

glm::vec3 Collider::ClampSize(const glm::vec3& value, const char* field) const {
    bool ok = true;
    for (int i = 0; i < 3; ++i) ok = ok && std::isfinite(value[i]) && value[i] > 0.0f;
    if (ok) return glm::max(value, glm::vec3(kMinSize));
    Log::Warning(type().name + " on \"" + gameObject().name + "\": " + field + " (" + std::to_string(value.x) + ", " +
                 std::to_string(value.y) + ", " + std::to_string(value.z) +
                 ") has an axis that is not a positive size; those axes use " + std::to_string(kMinSize));
    glm::vec3 out;
    // Good axes survive: (2, -1, 0.0005) becomes (2, 0.001, 0.001). NaN must fail the finite test,
    // as glm::max could let it through.
    for (int i = 0; i < 3; ++i) out[i] = std::isfinite(value[i]) && value[i] > kMinSize ? value[i] : kMinSize;
    return out;
}

}  // namespace engine
