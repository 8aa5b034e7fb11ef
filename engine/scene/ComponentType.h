#pragma once
// ComponentType: what the runtime knows about one component class: its name, how to copy an
// instance (Instantiate) and how to make one from nothing (the content loader). One static record
// per class, made the first time the class is used; the content registry adds its field table.

#include "engine/scene/TypeName.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class FieldTable;
template <class T> class ComponentLeaf;

struct ComponentType {
    std::string name;
    /// Copy-constructs a new instance from `original` (which is of this type).
    Component* (*clone)(const Component& original) = nullptr;
    /// Default-constructs an instance; null when the class has no default constructor.
    Component* (*create)() = nullptr;
    /// Editable fields, set when the class registers them with the content registry.
    const FieldTable* fields = nullptr;
    /// False when the class does not override Update (or LateUpdate): its components never go
    /// on the per-frame list, not even for the one call that would find the default.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    /// Updates the components list[begin, end), all made as this class's ComponentLeaf, without
    /// a virtual call; null for a final class (made as itself) and one without Update.
    void (*runUpdates)(std::vector<Component*>& list, size_t begin, size_t end) = nullptr;

    /// What `Component::Is` has learnt about this class, by the asked class's `KindIndex`:
    /// 0 not asked yet, 1 not that class, 2 that class or derived from it. A lookup by type asks
    /// the language's cast once per pair of classes and then reads a byte (the runtime is
    /// single-threaded).
    mutable std::vector<uint8_t> kinship;

    template <class T>
    static ComponentType& Of() {
        static ComponentType type = Make<T>();
        return type;
    }

private:
    template <class T>
    static ComponentType Make() {
        ComponentType t;
        t.name = std::string(TypeName<T>());
        using Made = typename MadeAs<T>::type;
        if constexpr (std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) -> Component* { return new Made(static_cast<const T&>(c)); };
        }
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = []() -> Component* { return new Made(); };
        }
        // A final class cannot be looked into this way; its default hooks drop it from the lists
        // at their first call instead.
        if constexpr (!std::is_final_v<T>) {
            t.hasUpdate = !std::is_same_v<decltype(&HookProbe<T>::Update), void (Component::*)()>;
            t.hasLateUpdate = !std::is_same_v<decltype(&HookProbe<T>::LateUpdate), void (Component::*)()>;
            if (t.hasUpdate) t.runUpdates = &ComponentLeaf<T>::RunUpdates;
        }
        return t;
    }

public:
    /// The class instances of T are made as: its ComponentLeaf, or T itself when final.
    template <class T>
    struct MadeAs {
        using type = std::conditional_t<std::is_final_v<T>, T, ComponentLeaf<T>>;
    };

private:
    /// Names T's Update and LateUpdate (protected) from a class derived from it: the member
    /// pointer's class is the one that declares the version T uses, Component for the default.
    template <class T>
    struct HookProbe : T {
        using T::LateUpdate;
        using T::Update;
    };
};

/// A small dense number per component class that lookups ask about, given on first use.
inline uint32_t NextKindIndex() {
    static uint32_t next = 0;
    return next++;
}
template <class T>
uint32_t KindIndex() {
    static const uint32_t index = NextKindIndex();
    return index;
}

}  // namespace engine
