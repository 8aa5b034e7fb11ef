#pragma once
// Component: behaviour attached to a GameObject. The engine calls the hooks below at fixed
// moments; a component overrides the ones it needs.
//
// Lifecycle of one component, in order:
//   1. Awake      once, when its object is first active in a live scene. For an instantiated tree
//                 or a loaded scene, every component of the tree is awake before any OnEnable.
//                 Components of inactive objects are not created until first activated.
//   2. OnEnable   each time it becomes active-and-enabled (object active in hierarchy, enabled).
//   3. Start      once, on the start phase of the next frame, before its first Update; only while
//                 active-and-enabled (a component disabled before then starts when next enabled).
//   4. Update, LateUpdate   every frame while active-and-enabled and started.
//   5. OnDisable  each time it stops being active-and-enabled, and before OnDestroy.
//   6. OnDestroy  once, when destroyed, only if Awake ran. Never called for template objects.
// Trigger and mover-hit callbacks come from the physics phase.

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ControllerColliderHit;
class Sequence;
struct SequenceHandle;

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable at once when this changes whether the component is live.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool awakened() const { return awakened_; }

    /// Whether this component is a `T` (its class or derived from it), as dynamic_cast would say.
    template <class T> bool Is() const;
    /// This component as a `T`, or null when it is not one.
    template <class T> T* As() { return Is<T>() ? static_cast<T*>(this) : nullptr; }
    template <class T> const T* As() const { return Is<T>() ? static_cast<const T*>(this) : nullptr; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Sequences (engine/sequence; include engine/sequence/Sequence.h to call these).
    /// Starts `sequence` on this component: it runs now up to its first wait, then once per frame
    /// until it ends, is stopped, or this component's object is deactivated or destroyed.
    /// Refused with a warning (empty handle) while the object is inactive.
    SequenceHandle StartSequence(Sequence sequence);
    /// Stops the sequence when it is running and was started on this component; else no-op.
    void StopSequence(SequenceHandle handle);
    /// Stops every sequence started on this component.
    void StopAllSequences();

protected:
    Component() { kind_ = Kind::Component; }
    /// Copies for Instantiate: `enabled` carries over, the lifecycle state starts fresh.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    /// A class that does not override them is never put on the per-frame lists
    /// (ComponentType::hasUpdate); for a final class, which cannot be looked into, the default
    /// implementations take the component off the lists the first time they run.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

private:
    friend class GameObject;
    friend class World;
    friend struct ComponentHooks;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint32_t updateSlot_ = kNoSlot;      // index in World's update list
    uint32_t lateUpdateSlot_ = kNoSlot;  // index in World's late-update list
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool startQueued_ = false;
    bool hasUpdate_ = true;      // cleared when the default Update runs
    bool hasLateUpdate_ = true;  // cleared when the default LateUpdate runs
    static constexpr uint32_t kNoSlot = UINT32_MAX;
};

/// Lets engine modules (physics, sequences) call the protected hooks without befriending each.
struct ComponentHooks {
    static void Update(Component& c) { c.Update(); }
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void ControllerHit(Component& c, const ControllerColliderHit& hit) { c.OnControllerColliderHit(hit); }
};

/// The component behind an object pointer (one resolved from a handle), or null.
inline Component* AsComponent(Object* o) {
    return o && o->kind() == Object::Kind::Component ? static_cast<Component*>(o) : nullptr;
}

/// `c` as a `T`: a component class through the learnt kinship byte (Component::As), an interface
/// that components may implement through dynamic_cast.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return c->As<T>();
    else return dynamic_cast<T*>(c);
}

template <class T> bool Component::Is() const {
    static_assert(std::is_base_of_v<Component, T>, "Is<T> asks about component classes");
    if (!type_) return dynamic_cast<const T*>(this) != nullptr;  // not attached yet
    std::vector<uint8_t>& known = type_->kinship;
    const uint32_t kind = KindIndex<T>();
    if (kind < known.size() && known[kind] != 0) return known[kind] == 2;
    const bool is = dynamic_cast<const T*>(this) != nullptr;
    if (kind >= known.size()) known.resize(kind + 1, 0);
    known[kind] = is ? 2 : 1;
    return is;
}

}  // namespace engine

#include "engine/scene/ComponentLeaf.h"  // ComponentType::Make<T> makes instances as leaves
