#pragma once
// ComponentType: what the runtime knows about one component class: its name, how to copy an
// instance (Instantiate) and how to make one from nothing (the content loader). One static record
// per class, made the first time the class is used; the content registry adds its field table.

#include "engine/scene/TypeName.h"

#include <string>
#include <type_traits>

namespace engine {

class Component;
class FieldTable;

struct ComponentType {
    std::string name;
    /// Copy-constructs a new instance from `original` (which is of this type).
    Component* (*clone)(const Component& original) = nullptr;
    /// Default-constructs an instance; null when the class has no default constructor.
    Component* (*create)() = nullptr;
    /// Editable fields, set when the class registers them with the content registry.
    const FieldTable* fields = nullptr;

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
        if constexpr (std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        }
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = []() -> Component* { return new T(); };
        }
        return t;
    }
};

}  // namespace engine
