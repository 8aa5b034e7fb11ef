/*
 * Keeps a renderer's material slots filled and ties its enabled time to the render system's
 * culling. materials_ and owned_ stay the same length and hold at least one slot, with null
 * materials replaced by the default one. Enabling registers the renderer and disabling takes it
 * out; bounds notices pass on only while it is registered.
 */
#include "engine/render/Renderer.h"

#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

Renderer::Renderer() : materials_{Material::Default()}, owned_{false} {}

// cullId_ is not copied, so the copy starts unregistered and gets its own culling entry when
// enabled.
Renderer::Renderer(const Renderer& other)
    : Component(other), materialAssets(other.materialAssets), materials_(other.materials_),
      owned_(other.materials_.size(), false), assetsApplied_(other.assetsApplied_) {}

void Renderer::Awake() {
    if (assetsApplied_) return;
    assetsApplied_ = true;
    if (materialAssets.empty()) return;
    std::vector<MaterialPtr> made;
    // A null asset leaves a null entry, which SetSharedMaterials turns into the default material.
    for (const MaterialAsset* a : materialAssets) made.push_back(a ? a->material() : nullptr);
    SetSharedMaterials(std::move(made));
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    materials_[0] = material ? std::move(material) : Material::Default();
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    if (materials.empty()) materials.push_back(Material::Default());
    for (MaterialPtr& m : materials)
        if (!m) m = Material::Default();
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material& Renderer::material(size_t slot) {
    // With two slots, material(5) gives slot 1, the last.
    if (slot >= materials_.size()) slot = materials_.size() - 1;
    if (!owned_[slot]) {
        materials_[slot] = materials_[slot]->Clone();
        owned_[slot] = true;
    }
    return *materials_[slot];
}

bool Renderer::WorldBounds(Bounds&) { return false; }

void Renderer::BoundsChanged() {
    if (cullId_ == UINT32_MAX || !Engine::Instance) return;
    if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RendererBoundsChanged(*this);
}

void Renderer::OnEnable() {
    if (Engine::Instance) Engine::Instance->Module<RenderSystem>().AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (Engine::Instance)
        if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RemoveRenderer(*this);
}

}  // namespace engine
