#pragma once
// CharacterSkinsSelection: picks a demo character's look in two steps. A skin type is one of
// several complete models placed under the character (each with its own animator); a variant
// within the type is either one of several skinned meshes the model carries side by side, or
// one of several mesh files swapped into the model's single skinned mesh.
//
// On creation the chosen type and variant are applied (SetUpSkins); HasSkin.SelectRandomSkin
// applies them again. Out-of-range choices hide every type (the player's animator is kept) or
// every variant of a multi-mesh type (a single-mesh type keeps its mesh). Missing references
// (the player, a type's parent) are skipped with one error naming this object.

#include "demo/HasSkin.h"
#include "engine/content/FieldTable.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Vorrel::Demo {

class CharacterSkinsSelection : public engine::Component {
public:
    /// One skin type.
    struct Skins {
        /// Root of the type's model; carries the type's animator.
        engine::Ref<engine::Transform> parent;
        /// Mesh files of a single-mesh type's variants, swapped into its skinned mesh.
        std::vector<engine::AssetPath> meshes;
        /// The variants are separate skinned meshes under `parent`, one shown at a time.
        bool hasMultipleSkinnedMeshes = false;
        static const engine::FieldTable& Fields();
    };

    /// The character whose animator follows the chosen type.
    engine::Ref<HasSkin> player;
    /// Names of the skin types (SetUpSkinTypesList).
    std::vector<std::string> _characterSkinsTypes;
    int32_t selectedSkinType = 0;
    std::vector<Skins> skins;
    /// Labels of the chosen type's variants, rebuilt at every application.
    std::vector<std::string> _characterSkins;
    int32_t selectedSkin = 0;

    /// Shows exactly the chosen type (the others hidden) and applies the chosen variant in it.
    void SetUpSkins();
    /// Applies `selectedSkin` within one type and fills `_characterSkins`.
    void SetUpSpecificSkin(Skins& _skin);
    /// `_characterSkinsTypes` = the names of the types' parents, in order.
    void SetUpSkinTypesList();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override { SetUpSkins(); }

private:
    void ApplyMultiMesh(Skins& type);
    void ApplySingleMesh(Skins& type);
    void ReportOnce(const std::string& problem);

    bool reported_ = false;
};

}  // namespace Vorrel::Demo
