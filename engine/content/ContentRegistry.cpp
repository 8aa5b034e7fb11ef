/*
 * Keeps the known component and settings types in registration order and finds them by a linear
 * search on name. Both kinds share one set of names, which the asserts check at registration.
 */
#include "engine/content/ContentRegistry.h"

#include <cassert>

namespace engine {

void ContentRegistry::AddComponentType(const ComponentType& type) {
    const ComponentType* existing = FindComponent(ContentName(type));
    // Registering the same object again does nothing. Only its address is stored, so the type must
    // outlive the registry.
    if (existing == &type) return;
    assert(!existing && "two component classes share an unqualified name; content cannot tell them apart");
    assert(!FindSettings(ContentName(type)) && "a component and a settings asset share a name");
    components_.push_back(&type);
}

void ContentRegistry::AddSettingsType(SettingsType type) {
    if ([[maybe_unused]] const SettingsType* existing = FindSettings(type.name)) {
        // Settings types arrive by value, so a repeat is recognised by its field table, not its
        // address. The first registration is kept.
        assert(existing->fields == type.fields && "two settings classes share an unqualified name");
        return;
    }
    assert(!FindComponent(type.name) && "a component and a settings asset share a name");
    settings_.push_back(std::move(type));
}

const ComponentType* ContentRegistry::FindComponent(std::string_view name) const {
    for (const ComponentType* t : components_)
        if (ContentName(*t) == name) return t;
    return nullptr;
}

const SettingsType* ContentRegistry::FindSettings(std::string_view name) const {
    for (const SettingsType& t : settings_)
        if (t.name == name) return &t;
    return nullptr;
}

std::vector<std::string_view> ContentRegistry::ComponentNames() const {
    std::vector<std::string_view> names;
    for (const ComponentType* t : components_) names.push_back(ContentName(*t));
    return names;
}

std::vector<std::string_view> ContentRegistry::SettingsNames() const {
    std::vector<std::string_view> names;
    for (const SettingsType& t : settings_) names.push_back(t.name);
    return names;
}

}  // namespace engine
