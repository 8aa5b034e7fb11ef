/*
 * Switches the parts of one step pin on and off. The public state calls in the header end in
 * SetOverlays or SetMarkers, and each of these writes both parts of its pair, so the result does
 * not depend on the previous state. Overlays and markers are independent: a pin needs one call of
 * each kind to be fully set.
 */
#include "ui/LevelProgressionStep.h"

#include "engine/scene/GameObject.h"

namespace Vorrel {

namespace {
// A null part is skipped, so a pin may lack an overlay or a marker.
void Show(engine::GameObject* o, bool show) {
    if (o) o->SetActive(show);
}
void Show(engine::Image* image, bool show) {
    if (image) image->gameObject().SetActive(show);
}
}  // namespace

const engine::FieldTable& LevelProgressionStep::Fields() {
    using F = engine::FieldsOf<LevelProgressionStep>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LevelProgressionStep::parent>("parent"),
        F::Member<&LevelProgressionStep::levelStepImage>("levelStepImage"),
        F::Member<&LevelProgressionStep::levelStepCurrentLvlImage>("levelStepCurrentLvlImage"),
        F::Member<&LevelProgressionStep::levelStepCompleteLvlImage>("levelStepCompleteLvlImage"),
        F::Member<&LevelProgressionStep::bossPinObject>("bossPinObject"),
        F::Member<&LevelProgressionStep::bonusPinObject>("bonusPinObject"),
    });
    return table;
}

void LevelProgressionStep::OnEnable() {
    if (parent) parent->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void LevelProgressionStep::DoShow(bool show) { gameObject().SetActive(show); }

void LevelProgressionStep::SetOverlays(bool current, bool complete) {
    // White leaves the sprite untinted; the state is told by the overlays alone.
    if (levelStepImage) levelStepImage->color = {1.0f, 1.0f, 1.0f, 1.0f};
    Show(levelStepCurrentLvlImage.Get(), current);
    Show(levelStepCompleteLvlImage.Get(), complete);
}

void LevelProgressionStep::SetMarkers(bool boss, bool bonus) {
    Show(bossPinObject.Get(), boss);
    Show(bonusPinObject.Get(), bonus);
}

}  // namespace Vorrel
