#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent, and the ordered
// list of its children. Every GameObject has exactly one, held inline.
//
// Conventions: left-handed world, forward = +z, up = +y, right = +x; Euler angles in degrees,
// applied Z first, then X, then Y. World values are computed from the parent chain on demand.

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    // Local values, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// World scale as the length of each world axis; exact unless a parent is skewed by rotation.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    /// Moves by `delta` in world space (or local axes when `local`).
    void Translate(const glm::vec3& delta, bool local = false);
    /// Rotates by Euler `degrees` about the local axes (or world axes when `!local`).
    void Rotate(const glm::vec3& degrees, bool local = true);
    /// Turns so that forward points at `target` with `worldUp` as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept. Parenting a template object
    /// under a live one brings it to life (Awake/OnEnable); the reverse is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform& GetChild(size_t index) const { return *children_[index]; }
    std::span<Transform* const> children() const { return children_; }
    /// The first direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Set by every change of this transform or an ancestor; cleared by whoever consumes it.
    bool hasChanged = false;
    /// Asks that moves of this transform (or its ancestors) be queued on `channel` for
    /// `World::moved`; each channel is tracked, queued and cleared on its own.
    void SetTracked(bool tracked, MoveChannel channel = MoveChannel::Physics);

    // Conversions shared with the content loader.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    Transform() = default;
    /// Copies the local pose only; the copy's hierarchy is rebuilt by the tree copy.
    Transform(const Transform& other)
        : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
          localScale_(other.localScale_) {}
    void Changed();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint8_t tracked_ = 0;  // bit per MoveChannel
    uint8_t queued_ = 0;
    friend class World;
};

}  // namespace engine
