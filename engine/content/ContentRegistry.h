#pragma once
// ContentRegistry: the type names content files use. Components and settings assets register
// under their unqualified C++ class name ("GameManager" for Vorrel::GameManager, "Camera" for
// engine::Camera); two registered classes may not share that name. Transform is built in: its
// fields are the object's "position", "rotation" and "scale".
//
// An engine module: register the game's types once after the Engine is made (GameSetup does),
// before any content loads. Registering a type again is harmless.

#include "engine/content/FieldTable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A registered settings asset type.
struct SettingsType {
    std::string name;
    SettingsAsset* (*create)() = nullptr;
    const FieldTable* fields = nullptr;
};

class ContentRegistry : public EngineModule {
public:
    explicit ContentRegistry(Engine&) {}

    /// Registers component class T (default-constructible) with its fields, from a static
    /// `T::Fields()` when it has one, else none.
    template <class T>
    void AddComponent() {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "content components derive from Component and have a default constructor");
        ComponentType& type = ComponentType::Of<T>();
        if constexpr (fieldtypes::Record<T>) type.fields = &T::Fields();
        else type.fields = &EmptyTable<T>();
        AddComponentType(type);
    }

    /// Registers settings asset class T (derived from SettingsAsset) with `T::Fields()`.
    template <class T>
    void AddSettings() {
        static_assert(std::is_base_of_v<SettingsAsset, T> && std::is_default_constructible_v<T>,
                      "settings assets derive from SettingsAsset and have a default constructor");
        AddSettingsType({std::string(ShortTypeName(TypeName<T>())), []() -> SettingsAsset* { return new T(); },
                         &T::Fields()});
    }

    /// The component type content files call `name`, or null.
    const ComponentType* FindComponent(std::string_view name) const;
    const SettingsType* FindSettings(std::string_view name) const;
    /// Every registered name, for "did you mean" hints.
    std::vector<std::string_view> ComponentNames() const;
    std::vector<std::string_view> SettingsNames() const;
    /// The name content files use for a component type.
    static std::string_view ContentName(const ComponentType& type) { return ShortTypeName(type.name); }

private:
    template <class T>
    static const FieldTable& EmptyTable() {
        static const FieldTable table = FieldsOf<T>::Table({});
        return table;
    }
    void AddComponentType(const ComponentType& type);
    void AddSettingsType(SettingsType type);

    std::vector<const ComponentType*> components_;
    std::vector<SettingsType> settings_;
};

}  // namespace engine
