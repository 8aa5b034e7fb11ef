#pragma once
// The field registry: what the content loader, the scene dump and (later) an inspector know about
// a class's editable fields. A class lists its fields once, in a static table of member pointers
// next to the class; the kind of each field follows from its C++ type:
//
//   bool, int32_t, int64_t, float, std::string, glm::vec2, glm::vec3,
//   glm::quat (written as Euler degrees), glm::vec4 (a colour), an enum with EnumNames (by name),
//   Curve, Gradient, std::vector<any of these>, a record (a struct with its own Fields()),
//   Ref<GameObject> / Ref<SomeComponent> (by id in the same file; a Ref<GameObject> may also name
//   a template file), LazyTemplate (a template file built when first asked for),
//   const SomeSettings* (a settings asset file; `SomeSettings*` when the game
//   changes the shared asset at run time), AssetPath (any other file).
//
// Declaring fields:
//
//   // LevelSettings.h
//   static const engine::FieldTable& Fields();
//   // LevelSettings.cpp
//   const engine::FieldTable& LevelSettings::Fields() {
//       using F = engine::FieldsOf<LevelSettings>;
//       static const engine::FieldTable table = F::Table({
//           F::Member<&LevelSettings::forceLevel>("forceLevel"),
//           F::Member<&LevelSettings::simpleLevels>("simpleLevels"),
//       });
//       return table;
//   }
//
// A class that extends another content class lists only its own members and names the base's
// table: `F::Table<Selectable>(&Selectable::Fields, {...})`. Components and settings assets then
// register with the ContentRegistry; records need nothing more. Field names are the C++ member
// names.

#include "engine/content/AssetPath.h"
#include "engine/content/Curve.h"
#include "engine/base/EnumTable.h"
#include "engine/content/Gradient.h"
#include "engine/content/LazyTemplate.h"
#include "engine/content/SettingsAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeName.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class FieldKind : uint8_t {
    Bool, Int, Int64, Float, String, Vec2, Vec3, Rotation, Colour, Enum, Curve, Gradient,
    List, Record, ObjectRef, ComponentRef, Settings, AssetPath, LazyTemplate,
};

class FieldTable;

/// What the loader needs to read and write one C++ value type. One static instance per type,
/// made by ValueTypeOf<V>(); the function pointers are set for the kinds that use them.
struct ValueType {
    FieldKind kind = FieldKind::Bool;
    std::string name;  ///< for messages: "int", "LevelType", "list of SubLevel", "Camera"...

    // Enum
    const EnumTable* enums = nullptr;
    int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int64_t e) = nullptr;
    // Record (a function: records may hold lists of themselves)
    const FieldTable& (*record)() = nullptr;
    // List
    const ValueType& (*element)() = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
    // ObjectRef, ComponentRef
    bool (*setRef)(void* ref, Object* target) = nullptr;  ///< false: target is of another type
    Object* (*getRef)(const void* ref) = nullptr;
    Component* (*findOn)(const GameObject& o) = nullptr;  ///< ComponentRef: first of the type on o
    // Settings
    bool (*setSettings)(void* ptr, const SettingsAsset* asset) = nullptr;  ///< false: other type
    const SettingsAsset* (*getSettings)(const void* ptr) = nullptr;
};

/// One editable field: its name, its value type and how to reach it in an owner.
struct Field {
    const char* name;
    const ValueType* type;
    void* (*access)(void* owner);  ///< owner points at the table's class
    const void* Get(const void* owner) const { return access(const_cast<void*>(owner)); }
};

class FieldTable {
public:
    std::string typeName;  ///< unqualified class name, e.g. "LevelSettings"
    std::vector<Field> fields;  ///< the class's own fields (see base for inherited ones)
    /// Reaches the table's class from a component or a settings asset (null for records).
    void* (*fromComponent)(Component& c) = nullptr;
    void* (*fromSettings)(SettingsAsset& s) = nullptr;
    /// The table of a base class whose fields this class inherits (null when none), and how to
    /// reach the base part of an owner.
    const FieldTable& (*base)() = nullptr;
    void* (*toBase)(void* owner) = nullptr;

    /// The field named `name`, here or inherited; `owner` is moved to the part of the object
    /// that holds it. Null (owner unchanged) when there is none.
    const Field* Find(std::string_view name, void*& owner) const {
        for (const Field& f : fields)
            if (name == f.name) return &f;
        if (!base) return nullptr;
        void* baseOwner = toBase(owner);
        const Field* f = base().Find(name, baseOwner);
        if (f) owner = baseOwner;
        return f;
    }
    /// Calls `f(field, fieldOwner)` for every field, inherited ones first.
    template <class F>
    void ForEach(const void* owner, F&& f) const {
        void* o = const_cast<void*>(owner);
        if (base) base().ForEach(toBase(o), f);
        for (const Field& field : fields) f(field, static_cast<const void*>(o));
    }
};

/// "Vorrel::Demo::Character" -> "Character"; template arguments are kept whole.
constexpr std::string_view ShortTypeName(std::string_view qualified) {
    size_t angle = qualified.find('<');
    std::string_view head = qualified.substr(0, angle);
    size_t colons = head.rfind("::");
    return colons == std::string_view::npos ? qualified : qualified.substr(colons + 2);
}

template <class V>
const ValueType& ValueTypeOf();

namespace fieldtypes {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<const EnumTable&>;
};
template <class T>
concept Record = std::is_class_v<T> && requires {
    { T::Fields() } -> std::convertible_to<const FieldTable&>;
};
template <class> inline constexpr bool kUnsupported = false;

template <class V>
ValueType Plain(FieldKind kind, const char* name) {
    ValueType t;
    t.kind = kind;
    t.name = name;
    return t;
}

template <class V>
ValueType Make() {
    if constexpr (std::is_same_v<V, bool>) return Plain<V>(FieldKind::Bool, "bool");
    else if constexpr (std::is_same_v<V, int32_t>) return Plain<V>(FieldKind::Int, "int");
    else if constexpr (std::is_same_v<V, int64_t>) return Plain<V>(FieldKind::Int64, "int64");
    else if constexpr (std::is_same_v<V, float>) return Plain<V>(FieldKind::Float, "float");
    else if constexpr (std::is_same_v<V, std::string>) return Plain<V>(FieldKind::String, "string");
    else if constexpr (std::is_same_v<V, glm::vec2>) return Plain<V>(FieldKind::Vec2, "vec2");
    else if constexpr (std::is_same_v<V, glm::vec3>) return Plain<V>(FieldKind::Vec3, "vec3");
    else if constexpr (std::is_same_v<V, glm::quat>) return Plain<V>(FieldKind::Rotation, "rotation");
    else if constexpr (std::is_same_v<V, glm::vec4>) return Plain<V>(FieldKind::Colour, "colour");
    else if constexpr (std::is_same_v<V, Curve>) return Plain<V>(FieldKind::Curve, "curve");
    else if constexpr (std::is_same_v<V, Gradient>) return Plain<V>(FieldKind::Gradient, "gradient");
    else if constexpr (std::is_same_v<V, AssetPath>) return Plain<V>(FieldKind::AssetPath, "asset path");
    else if constexpr (std::is_same_v<V, LazyTemplate>) return Plain<V>(FieldKind::LazyTemplate, "template");
    else if constexpr (NamedEnum<V>) {
        ValueType t = Plain<V>(FieldKind::Enum, EnumNames(V{}).typeName);
        t.enums = &EnumNames(V{});
        t.getEnum = [](const void* v) { return int64_t(*static_cast<const V*>(v)); };
        t.setEnum = [](void* v, int64_t e) { *static_cast<V*>(v) = static_cast<V>(e); };
        return t;
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable items; use std::vector<int32_t>");
        ValueType t = Plain<V>(FieldKind::List, "list");
        t.element = [] () -> const ValueType& { return ValueTypeOf<E>(); };
        t.size = [](const void* l) { return static_cast<const V*>(l)->size(); };
        t.resize = [](void* l, size_t n) { static_cast<V*>(l)->resize(n); };
        t.at = [](void* l, size_t i) -> void* { return &(*static_cast<V*>(l))[i]; };
        return t;
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        ValueType t;
        t.name = std::string(ShortTypeName(TypeName<T>()));
        t.setRef = [](void* r, Object* o) {
            T* typed = dynamic_cast<T*>(o);
            if (o && !typed) return false;
            *static_cast<V*>(r) = V(typed);
            return true;
        };
        t.getRef = [](const void* r) -> Object* { return static_cast<const V*>(r)->Get(); };
        if constexpr (std::is_same_v<T, GameObject>) {
            t.kind = FieldKind::ObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref fields name game objects or components");
            t.kind = FieldKind::ComponentRef;
            t.findOn = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
        }
        return t;
    } else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_const_t<std::remove_pointer_t<V>>;
        static_assert(std::is_base_of_v<SettingsAsset, T>, "pointer fields point at a settings asset type");
        ValueType t = Plain<V>(FieldKind::Settings, "");
        t.name = std::string(ShortTypeName(TypeName<T>()));
        t.setSettings = [](void* p, const SettingsAsset* a) {
            const T* typed = dynamic_cast<const T*>(a);
            if (a && !typed) return false;
            // Assets are made non-const; a `T*` field is for games that change the shared asset.
            *static_cast<V*>(p) = const_cast<T*>(typed);
            return true;
        };
        t.getSettings = [](const void* p) -> const SettingsAsset* { return *static_cast<const V*>(p); };
        return t;
    } else if constexpr (Record<V>) {
        ValueType t = Plain<V>(FieldKind::Record, "");
        t.name = std::string(ShortTypeName(TypeName<V>()));
        t.record = [] () -> const FieldTable& { return V::Fields(); };
        return t;
    } else {
        static_assert(kUnsupported<V>, "this C++ type cannot be a content field (see FieldTable.h)");
    }
}

template <class T> struct MemberPointer;
template <class V, class C> struct MemberPointer<V C::*> {
    using Value = V;
    using Class = C;
};

}  // namespace fieldtypes

template <class V>
const ValueType& ValueTypeOf() {
    static const ValueType type = fieldtypes::Make<V>();
    return type;
}

/// Builds the field table of class C (a component, a settings asset or a record).
template <class C>
struct FieldsOf {
    /// A field of C (or of a base of C) named `name` in content files.
    template <auto M>
    static Field Member(const char* name) {
        using V = typename fieldtypes::MemberPointer<decltype(M)>::Value;
        return Field{name, &ValueTypeOf<V>(), [](void* owner) -> void* { return &(static_cast<C*>(owner)->*M); }};
    }

    static FieldTable Table(std::initializer_list<Field> fields) {
        FieldTable t;
        t.typeName = std::string(ShortTypeName(TypeName<C>()));
        t.fields.assign(fields.begin(), fields.end());
        if constexpr (std::is_base_of_v<Component, C>)
            t.fromComponent = [](Component& c) -> void* { return static_cast<C*>(&c); };
        if constexpr (std::is_base_of_v<SettingsAsset, C>)
            t.fromSettings = [](SettingsAsset& s) -> void* { return static_cast<C*>(&s); };
        return t;
    }

    /// The same for a class that also has the fields of its base class Base:
    /// `F::Table<Selectable>(&Selectable::Fields, {...})`. Inherited fields come first in dumps.
    template <class Base>
    static FieldTable Table(const FieldTable& (*baseFields)(), std::initializer_list<Field> fields) {
        static_assert(std::is_base_of_v<Base, C>, "the base table belongs to a base class");
        FieldTable t = Table(fields);
        t.base = baseFields;
        t.toBase = [](void* owner) -> void* { return static_cast<Base*>(static_cast<C*>(owner)); };
        return t;
    }
};

}  // namespace engine
