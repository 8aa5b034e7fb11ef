#pragma once
// Ref<T>: a weak, generation-checked handle to a game object or component. It never dangles:
// once the object is destroyed, Get() returns null and the Ref tests false. Copying a Ref while
// a template is being instantiated retargets it to the copy when it pointed inside the template.

#include "engine/scene/HandleRemap.h"
#include "engine/scene/Object.h"

#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Qualified: a component may have a member of its own called `handle` (Joystick does).
    Ref(T* object) : handle_(object ? object->Object::handle() : Handle{}) {}
    Ref(T& object) : handle_(object.Object::handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(HandleRemap::Apply(other.handle())) {}

    Ref(const Ref& other) : handle_(HandleRemap::Apply(other.handle_)) {}
    Ref& operator=(const Ref& other) {
        handle_ = HandleRemap::Apply(other.handle_);
        return *this;
    }
    // Moves keep the handle as it is: only copies made while a template is being instantiated
    // are retargeted, and those are copies. Plain moves let lists of refs shift cheaply.
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(Ref&& other) noexcept = default;

    /// The object, or null when it was destroyed or never set. Cost: one table lookup.
    T* Get() const { return static_cast<T*>(HandleTable::Get().Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle handle() const { return handle_; }
    /// True when both name the same object (two empty refs are equal, a stale ref equals nothing live).
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    Handle handle_;
};

}  // namespace engine
