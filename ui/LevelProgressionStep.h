#pragma once
// LevelProgressionStep: one pin of the progress HUD's step row: a base image, an overlay for the
// current level and one for a completed level, and the boss and bonus markers.
//
//   DoEmpty    base white, both overlays hidden       SetNonePin   no marker
//   DoCurrent  base white, current overlay shown       SetBossPin   boss marker only
//   DoFill     base white, completed overlay shown     SetBonusPin  bonus marker only
//   DoComplete the same as DoFill
// OnEnable resets the pin's visual root (`parent`) to scale 1.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vorrel {

class LevelProgressionStep : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Image> levelStepImage;
    engine::Ref<engine::Image> levelStepCurrentLvlImage;
    engine::Ref<engine::Image> levelStepCompleteLvlImage;
    engine::Ref<engine::GameObject> bossPinObject;
    engine::Ref<engine::GameObject> bonusPinObject;

    void DoEmpty() { SetOverlays(false, false); }
    void DoCurrent() { SetOverlays(true, false); }
    void DoFill() { SetOverlays(false, true); }
    void DoComplete() { DoFill(); }
    void SetNonePin() { SetMarkers(false, false); }
    void SetBossPin() { SetMarkers(true, false); }
    void SetBonusPin() { SetMarkers(false, true); }
    /// Activates or deactivates the pin's own object.
    void DoShow(bool show);

    static const engine::FieldTable& Fields();

protected:
    void OnEnable() override;

private:
    void SetOverlays(bool current, bool complete);
    void SetMarkers(bool boss, bool bonus);
};

}  // namespace Vorrel
