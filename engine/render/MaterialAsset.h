#pragma once
// MaterialAsset: a material authored as a content file (content/materials/*.json):
//   {"type": "MaterialAsset", "color": "#5AB4FF", "shader": "Lit", "renderQueue": 2000,
//    "transparent": false}
// Every renderer naming the same file shares one Material (see Renderer.h), so a change to the
// shared material reaches them all, as with materials made in code.

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"
#include "engine/render/Material.h"

namespace engine {

const EnumTable& EnumNames(ShaderKind);

class MaterialAsset final : public SettingsAsset {
public:
    glm::vec4 color{1.0f};
    ShaderKind shader = ShaderKind::Lit;
    int32_t renderQueue = Material::kGeometryQueue;
    bool transparent = false;

    /// The material made from this asset on first call; the same one afterwards.
    const MaterialPtr& material() const;

    static const FieldTable& Fields();

private:
    mutable MaterialPtr material_;
};

}  // namespace engine
