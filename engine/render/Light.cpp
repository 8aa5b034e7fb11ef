/*
 * Keeps a light registered with the render system while it is enabled, and lists its editable
 * fields in a table built once, on first use.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

const FieldTable& Light::Fields() {
    using F = FieldsOf<Light>;
    static const FieldTable table = F::Table({
        F::Member<&Light::color>("color"),
        F::Member<&Light::intensity>("intensity"),
        F::Member<&Light::wrap>("wrap"),
        F::Member<&Light::shadows>("shadows"),
        F::Member<&Light::shadowStrength>("shadowStrength"),
        F::Member<&Light::shadowDistance>("shadowDistance"),
    });
    return table;
}

void Light::OnEnable() {
    if (Engine::Instance) Engine::Instance->Module<RenderSystem>().AddLight(*this);
}

void Light::OnDisable() {
    // The module lookup may give null here, so disabling a light with no engine or render system
    // left skips the removal.
    if (Engine::Instance)
        if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RemoveLight(*this);
}

}  // namespace engine
