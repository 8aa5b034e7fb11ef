#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    if (Engine::Instance) Engine::Instance->Module<RenderSystem>().AddLight(*this);
}

void Light::OnDisable() {
    if (Engine::Instance)
        if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RemoveLight(*this);
}

}  // namespace engine
