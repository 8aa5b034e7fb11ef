/*
 * Moves the camera's transform towards its follow point, turns it to its target, and registers it
 * with the RenderSystem while enabled.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/RenderSystem.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

void VirtualCamera::UpdatePose(float dt) {
    Transform& t = transform();
    if (Transform* f = follow.Get()) {
        glm::vec3 goal = f->position() + followOffset;
        // Exponential approach: `damping` 0.5 and `dt` 0.5 give k = 1 - 1/e, about 0.63. For a
        // still goal, two half steps close the same gap as one full step.
        float k = (damping <= 0.0f || dt <= 0.0f) ? 1.0f : 1.0f - std::exp(-dt / damping);
        t.SetPosition(t.position() + (goal - t.position()) * k);
    }
    if (Transform* l = lookAt.Get()) {
        // Measured after the move, so the camera aims from its new position; at the target itself
        // there is no direction, and the rotation stays.
        glm::vec3 d = l->position() - t.position();
        if (glm::dot(d, d) > 1e-12f) t.LookAt(l->position());
    }
}

const FieldTable& VirtualCamera::Fields() {
    using F = FieldsOf<VirtualCamera>;
    static const FieldTable table = F::Table({
        F::Member<&VirtualCamera::priority>("priority"),
        F::Member<&VirtualCamera::follow>("follow"),
        F::Member<&VirtualCamera::lookAt>("lookAt"),
        F::Member<&VirtualCamera::followOffset>("followOffset"),
        F::Member<&VirtualCamera::damping>("damping"),
    });
    return table;
}

void VirtualCamera::OnEnable() {
    if (Engine::Instance) Engine::Instance->Module<RenderSystem>().AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() {
    if (Engine::Instance)
        if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RemoveVirtualCamera(*this);
}

}  // namespace engine
