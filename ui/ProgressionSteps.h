#pragma once
// ProgressionSteps: the progress HUD's step row (a record of ScreenHUDHigh): one pin per level of
// the current world (completed, current, later; bonus and boss markers), a line behind the pins
// as long as the world, the world label and the pictures of the current and next world.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/LevelProgressionStep.h"

#include <vector>

namespace Vorrel {

struct ProgressionSteps {
    engine::Ref<engine::GameObject> progressStep;  ///< root of the row
    engine::Ref<engine::Image> currentEnvironmentImage;
    engine::Ref<engine::Image> nextEnvironmentImage;
    engine::Ref<engine::Label> worldText;
    engine::Ref<engine::RectTransform> lineTransform;
    /// The pins, in display order; as many as a world may have levels.
    std::vector<engine::Ref<LevelProgressionStep>> stepLevelList;
    /// The current level's pin, set by Init.
    engine::Ref<LevelProgressionStep> currentStep;

    /// Width of the line per level of the world, in canvas units.
    static constexpr float kLineUnitsPerLevel = 70.0f;

    /// Rebuilds the row from the level manager (world, position) and the catalogue. A world with
    /// more levels than pins logs "World {0} has more step levels ({1}) than can be displayed on
    /// UI Screen HUD HIGH ({2})" and leaves the row as it was (its root shown). A catalogue with
    /// no world pictures logs an error and leaves the pictures alone.
    void Init();
    /// Hides the row.
    void Disable();

    static const engine::FieldTable& Fields();

private:
    void SetPictures(const class LevelSettings& catalogue, int worldNumber);
    const class LevelSettings* reportedNoPictures_ = nullptr;  // the catalogue already reported
};

}  // namespace Vorrel
