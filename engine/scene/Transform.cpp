/*
 * Each transform stores only its local pose, and world values are rebuilt by walking up the
 * parents, so nothing cached can go stale. World setters convert their argument into the parent's
 * space and then use the local setters. Those end in Changed, which flags the whole subtree and
 * queues tracked transforms with the World. SetParent rewires the hierarchy, optionally recomputes
 * the local pose, and lets the World activate or deactivate the object when its state in the
 * hierarchy changed.
 */
#include "engine/scene/Transform.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kDegToRad = 0.01745329251994329577f;
constexpr float kRadToDeg = 57.2957795130823208768f;

glm::quat AxisAngle(float degrees, const glm::vec3& axis) { return glm::angleAxis(degrees * kDegToRad, axis); }

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. Values within 1e-4 of a full
// turn snap to 0, so rounding noise just below zero does not show up as almost 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

// Z first, then X, then Y: q = qy * qx * qz applied to a vector right to left.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    return AxisAngle(degrees.y, {0, 1, 0}) * AxisAngle(degrees.x, {1, 0, 0}) * AxisAngle(degrees.z, {0, 0, 1});
}

// Inverse of EulerToQuat for the Y-X-Z product, angles in [0, 360).
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // glm indexes by column first, so m[2][1] is column 2, row 1, which holds -sin(pitch) for this
    // product. The clamp keeps rounding from pushing asin outside its domain.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; row 1 / column 2 carry the pitch.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
        // axis and cannot be told apart. Pitch 90, yaw 30, roll 10 comes back as yaw 20, roll 0,
        // which is the same orientation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

void Transform::Changed() {
    hasChanged = true;
    // Picks the channels that are tracked but not yet queued: tracked 0b11 with queued 0b01 leaves
    // 0b10. Repeated moves therefore add one entry per channel until ClearMoved resets the bit.
    if (const uint8_t due = uint8_t(tracked_ & ~queued_)) {
        if (World* w = World::Current(); w && !gameObject().isTemplate())
            for (unsigned c = 0; c < unsigned(MoveChannel::Count); ++c)
                if (due & (1u << c)) w->QueueMoved(*this, MoveChannel(c));
    }
    // Runs even when nothing is due here, since a child's world pose moved too and it may be
    // tracked on its own.
    for (Transform* child : children_) child->Changed();
}

void Transform::SetTracked(bool tracked, MoveChannel channel) {
    const uint8_t bit = uint8_t(1u << unsigned(channel));
    // Only future moves are affected; an entry already queued stays until the channel is cleared.
    tracked_ = tracked ? uint8_t(tracked_ | bit) : uint8_t(tracked_ & ~bit);
}

void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; Changed(); }
void Transform::SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); Changed(); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; Changed(); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, and after that the parent's matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
// Every scale along the chain must be non-zero, or the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    glm::mat4 m = localToWorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
    // World rotation is parent * local, so the local part is the parent's inverse applied from the
    // left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

// A local delta is rotated but not scaled: (0, 0, 2) on an object with a yaw of 90 degrees moves
// it 2 world units along +x, whatever its scale.
void Transform::Translate(const glm::vec3& delta, bool local) {
    SetPosition(position() + (local ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& degrees, bool local) {
    glm::quat r = EulerToQuat(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (local) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation is left alone.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // With up (0, 1, 0) and f (0, 0, 1) this gives r = (1, 0, 0), and f x r gives back (0, 1, 0).
    // These become the columns of the rotation, so the order r, u, f matters.
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up/down
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name == name) return c;
    return nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject& self = gameObject();
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot parent \"" + self.name + "\" under its own descendant \"" +
                   newParent->gameObject().name + "\"");
        return;
    }
    // An object that loses its parent stays in its current scene and becomes a root there.
    Scene* newScene = newParent ? newParent->gameObject().scene() : self.scene();
    if (!self.isTemplate() && newParent && newParent->gameObject().isTemplate()) {
        Log::Error("cannot parent live object \"" + self.name + "\" under template object \"" +
                   newParent->gameObject().name + "\"; instantiate the template instead");
        return;
    }
    // World pose and activity depend on the parent chain, so they are read before any link
    // changes. Both refusals above happen earlier still and leave the hierarchy untouched.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = !self.isTemplate() && self.activeInHierarchy();
    bool wasTemplate = self.isTemplate();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else if (Scene* s = self.scene()) {
        s->RemoveRoot(&self);
    }
    parent_ = newParent;
    if (!wasTemplate)
        if (World* w = World::Current()) w->HierarchyChanged();
    if (newParent) {
        newParent->children_.push_back(this);
    } else if (newScene) {
        newScene->AddRoot(&self);
    }
    if (newScene != self.scene()) self.SetSceneRecursive(newScene);

    if (worldPositionStays) {
        glm::quat parentRot = parent_ ? parent_->rotation() : glm::quat(1, 0, 0, 0);
        localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. The lower bound on the
        // divisor avoids dividing by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
    }
    // Needed because the fields above were written without the setters, and because keeping the
    // local pose under a new parent moves the object in the world.
    Changed();

    World* world = World::Current();
    if (!world || self.isTemplate()) return;
    bool nowActive = self.activeInHierarchy();
    // Hooks run last, when links, scene and pose are final. Moving between two active parents
    // triggers neither call.
    if ((wasTemplate || !wasActive) && nowActive) world->Activate(self);
    else if (wasActive && !nowActive) world->Deactivate(self);
}

}  // namespace engine
