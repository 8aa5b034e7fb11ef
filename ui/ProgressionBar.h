#pragma once
// ProgressionBar: the progress HUD's bar (a record of ScreenHUDHigh): a filling bar with the
// current and next level numbers at its ends (or a world label when the catalogue works in
// worlds) and a marker travelling from `startTransform` to `endTransform`.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Vorrel {

struct ProgressionBar {
    engine::Ref<engine::GameObject> progressBar;  ///< root of the bar display
    engine::Ref<engine::Label> currentLevel;
    engine::Ref<engine::Label> nextLevel;
    engine::Ref<engine::Label> worldText;
    engine::Ref<engine::Image> progressBarImage;  ///< filled 0..1
    engine::Ref<engine::Image> playerHeadImage;   ///< the marker
    engine::Ref<engine::Transform> startTransform;
    engine::Ref<engine::Transform> endTransform;

    /// Shows the bar empty, with the level numbers (saved level, level + 1), or with the world
    /// label when the catalogue's effective type is Step. The marker is not moved.
    void Init();
    /// Fills the bar to `progress` and puts the marker at that share of the way between the two
    /// ends, read again on every call. Clamped to 0..1; a value that is not finite counts as 0.
    /// Cost: two transform reads and a write; no allocation.
    void SetProgression(float progress);
    /// Hides the bar.
    void Disable();

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
