/*
 * Turns a material's authored fields into one shared Material, built on the first request and
 * kept.
 */
#include "engine/render/MaterialAsset.h"

namespace engine {

const EnumTable& EnumNames(ShaderKind) {
    // Text has no name here because WorldText sets that kind itself.
    static const EnumTable table{"ShaderKind", {{"Lit", int64_t(ShaderKind::Lit)}, {"Unlit", int64_t(ShaderKind::Unlit)}}};
    return table;
}

const MaterialPtr& MaterialAsset::material() const {
    // The fields are read only once: changing them after this call leaves the built material as it
    // was.
    if (!material_) {
        std::string name = assetPath();
        // Keeps the file name without folder or last extension: "content/materials/sky.json" gives
        // "sky".
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
        material_ = Material::Create(name.empty() ? "Material" : name, color, shader);
        material_->renderQueue = renderQueue;
        material_->transparent = transparent;
    }
    return material_;
}

const FieldTable& MaterialAsset::Fields() {
    using F = FieldsOf<MaterialAsset>;
    static const FieldTable table = F::Table({
        F::Member<&MaterialAsset::color>("color"),
        F::Member<&MaterialAsset::shader>("shader"),
        F::Member<&MaterialAsset::renderQueue>("renderQueue"),
        F::Member<&MaterialAsset::transparent>("transparent"),
    });
    return table;
}

}  // namespace engine
