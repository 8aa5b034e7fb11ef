/*
 * Builds and copies materials, and holds two shared fallback ones.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, const glm::vec4& color, ShaderKind shader) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shader = shader;
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor carries over every field, so a new one needs no change here.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

const std::shared_ptr<Material>& Material::Placeholder() {
    // Made once and shared, so an edit to it shows wherever it is used.
    static const auto m = Create("Missing", {1.0f, 0.0f, 1.0f, 1.0f}, ShaderKind::Unlit);
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    static const auto m = Create("Default");
    return m;
}

}  // namespace engine
