/*
 * Passes a component's changes on to the current World and reads shared data through its owner, so
 * the accessors need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component(const Component& other) : Object(other, CopyTag{}), enabled_(other.enabled_) {
    kind_ = Kind::Component;
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so templates keep the setting without any notification.
    if (World* w = World::Current(); w && !owner_->isTemplate()) w->ComponentEnabledChanged(*this);
}

void Component::Update() {
    if (World* w = World::Current()) w->DropUpdate(*this);
}

void Component::LateUpdate() {
    if (World* w = World::Current()) w->DropLateUpdate(*this);
}

}  // namespace engine
