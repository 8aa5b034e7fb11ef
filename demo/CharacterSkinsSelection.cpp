/*
 * Applies the chosen model and variant to a demo character. SetUpSkins walks the skin types, hides
 * each one that has a parent, then shows the selected one, hands its animator to the player and
 * lets SetUpSpecificSkin choose the variant. That step either toggles mesh objects or swaps a
 * mesh, and both ways rebuild _characterSkins so that a label's index is the value selectedSkin
 * takes for it.
 */
#include "demo/CharacterSkinsSelection.h"

#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Vorrel::Demo {

const engine::FieldTable& CharacterSkinsSelection::Skins::Fields() {
    using F = engine::FieldsOf<Skins>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Skins::parent>("parent"),
        F::Member<&Skins::meshes>("meshes"),
        F::Member<&Skins::hasMultipleSkinnedMeshes>("hasMultipleSkinnedMeshes"),
    });
    return table;
}

const engine::FieldTable& CharacterSkinsSelection::Fields() {
    using F = engine::FieldsOf<CharacterSkinsSelection>;
    // The selection and the types are listed as fields; the two name lists are left out because
    // the code rebuilds them.
    static const engine::FieldTable table = F::Table({
        F::Member<&CharacterSkinsSelection::player>("player"),
        F::Member<&CharacterSkinsSelection::selectedSkinType>("selectedSkinType"),
        F::Member<&CharacterSkinsSelection::skins>("skins"),
        F::Member<&CharacterSkinsSelection::selectedSkin>("selectedSkin"),
    });
    return table;
}

void CharacterSkinsSelection::SetUpSkins() {
    for (size_t i = 0; i < skins.size(); ++i) {
        engine::Transform* parent = skins[i].parent.Get();
        if (!parent) {
            ReportOnce("skins[" + std::to_string(i) + "] has no parent; that skin type is skipped");
            continue;
        }
        parent->gameObject().SetActive(false);
        // Compared as signed numbers, so a negative choice matches no type. With no match the
        // player's animator is never assigned and keeps its earlier value.
        if (int(i) != selectedSkinType) continue;
        parent->gameObject().SetActive(true);
        if (HasSkin* p = player.Get())
            p->animator = parent->gameObject().GetComponent<engine::Animator>();
        else
            ReportOnce("CharacterSkinsSelection has no player; the chosen look drives no character");
        SetUpSpecificSkin(skins[i]);
    }
}

void CharacterSkinsSelection::SetUpSpecificSkin(Skins& _skin) {
    if (!_skin.parent) return;
    if (_skin.hasMultipleSkinnedMeshes)
        ApplyMultiMesh(_skin);
    else
        ApplySingleMesh(_skin);
}

void CharacterSkinsSelection::ApplyMultiMesh(Skins& type) {
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    type.parent->gameObject().GetComponentsInChildren(renderers, true);
    // Sized before the early return below, so a lone mesh leaves one empty label and a model
    // without meshes leaves an empty list.
    _characterSkins.assign(renderers.size(), std::string());
    // A single mesh is the look itself: nothing to choose between, so nothing is hidden.
    if (renderers.size() < 2) return;
    for (size_t i = 0; i < renderers.size(); ++i) {
        engine::GameObject& o = renderers[i]->gameObject();
        _characterSkins[i] = o.name;
        // Hiding each object before showing the chosen one clears the previous choice. With three
        // meshes and selectedSkin 1 only the second stays visible; with selectedSkin 5 none does.
        o.SetActive(false);
        if (int(i) == selectedSkin) o.SetActive(true);
    }
}

void CharacterSkinsSelection::ApplySingleMesh(Skins& type) {
    _characterSkins.assign(type.meshes.size(), std::string());
    for (size_t i = 0; i < type.meshes.size(); ++i) {
        // Each mesh is loaded, not just the selected one, because its name goes into the label,
        // such as "0 Body" for a first mesh named Body.
        engine::MeshPtr mesh = engine::LoadContentMesh(type.meshes[i]);
        _characterSkins[i] = std::to_string(i) + " " + (mesh ? mesh->name : std::string());
        // A selected mesh that did not load is passed over, and the renderer keeps the mesh it
        // has.
        if (int(i) != selectedSkin || !mesh) continue;
        if (auto* r = type.parent->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
            r->SetSharedMesh(mesh);
        else
            ReportOnce("skin type \"" + type.parent->gameObject().name + "\" has no skinned mesh to take its meshes");
    }
}

void CharacterSkinsSelection::SetUpSkinTypesList() {
    _characterSkinsTypes.clear();
    // A type without a parent gets an empty name, so positions here still match those in skins.
    for (const Skins& s : skins) _characterSkinsTypes.push_back(s.parent ? s.parent->gameObject().name : std::string());
}

// One flag covers all kinds of problem, so only the first one found by this component is logged.
void CharacterSkinsSelection::ReportOnce(const std::string& problem) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Error("object \"" + gameObject().name + "\": " + problem);
}

}  // namespace Vorrel::Demo
