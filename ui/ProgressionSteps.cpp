/*
 * Rebuilds the step row from the level manager's current world and position. Init shows the root,
 * checks that the world fits the pins, sets each pin, then sizes the line and writes the label and
 * pictures. SetPictures picks the sprites by world number, starting over when the numbers pass the
 * end of the list. Nothing is updated between calls, so Init must run again when the world or
 * position changes.
 */
#include "ui/ProgressionSteps.h"

#include "core/LevelManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/TextIds.h"

namespace Vorrel {

const engine::FieldTable& ProgressionSteps::Fields() {
    using F = engine::FieldsOf<ProgressionSteps>;
    static const engine::FieldTable table = F::Table({
        F::Member<&ProgressionSteps::progressStep>("progressStep"),
        F::Member<&ProgressionSteps::currentEnvironmentImage>("currentEnvironmentImage"),
        F::Member<&ProgressionSteps::nextEnvironmentImage>("nextEnvironmentImage"),
        F::Member<&ProgressionSteps::worldText>("worldText"),
        F::Member<&ProgressionSteps::lineTransform>("lineTransform"),
        F::Member<&ProgressionSteps::stepLevelList>("stepLevelList"),
    });
    return table;
}

namespace {
// Both markers are written in every case, so a marker from the previous world cannot linger on a
// reused pin.
void SetTypePin(LevelProgressionStep& pin, LevelSettings::LevelType type) {
    switch (type) {
        case LevelSettings::LevelType::Bonus: pin.SetBonusPin(); break;
        case LevelSettings::LevelType::Boss: pin.SetBossPin(); break;
        default: pin.SetNonePin(); break;
    }
}
}  // namespace

void ProgressionSteps::Init() {
    if (progressStep) progressStep->SetActive(true);
    const LevelManager* levels = LevelManager::Instance.Get();
    if (!levels || !levels->levelSettings) return;
    const LevelSettings& catalogue = *levels->levelSettings;
    const int worldIndex = levels->currentWorldIndex;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    const bool knownWorld = worldIndex >= 0 && size_t(worldIndex) < catalogue.worldLevels.size();
    // An unknown world counts as 0 levels: every pin is hidden and the line gets length 0.
    const int n = knownWorld ? int(catalogue.worldLevels[size_t(worldIndex)].subLevels.size()) : 0;
    const int m = int(stepLevelList.size());
    const int c = levels->currentStepLevelWorldIndex;
    if (m < n) {
        engine::Log::Error("World " + std::to_string(worldIndex) + " has more step levels (" + std::to_string(n) +
                           ") than can be displayed on UI Screen HUD HIGH (" + std::to_string(m) + ")");
        return;
    }
    // With 8 pins, 5 levels and position 2, pins 0 and 1 are completed, 2 is current, 3 and 4 are
    // empty and 5 to 7 are hidden.
    for (int i = 0; i < m; ++i) {
        LevelProgressionStep* pin = stepLevelList[size_t(i)].Get();
        if (!pin) continue;
        if (i >= n) {
            pin->DoShow(false);
            continue;
        }
        pin->DoShow(true);
        pin->DoEmpty();
        if (i < c) {
            pin->DoFill();
            // Completed levels lose their boss or bonus marker; the current and later ones keep
            // theirs.
            pin->SetNonePin();
            continue;
        }
        if (i == c) pin->DoFill();
        SetTypePin(*pin, levels->GetLevelTypeOnStepLevel(i));
    }
    // Runs after the loop, so the current overlay replaces the completed one set there. The range
    // test guards the list access.
    if (c >= 0 && c < m) {
        currentStep = stepLevelList[size_t(c)];
        if (currentStep) currentStep->DoCurrent();
    }
    // A world of 5 levels gives a line of 350 units.
    if (lineTransform) lineTransform->SetSizeWithCurrentAnchors(0, float(n) * kLineUnitsPerLevel);
    if (worldText)
        worldText->text = TextIds::Format(TextIds::Text(TextIds::WorldLabel), std::to_string(levels->currentWorldNumber));
    SetPictures(catalogue, levels->currentWorldNumber);
}

void ProgressionSteps::SetPictures(const LevelSettings& catalogue, int worldNumber) {
    const int s = int(catalogue.worldEnvironmentSprites.size());
    if (s == 0) {
        // Init runs on every show and every game start: say it once per catalogue.
        if (reportedNoPictures_ == &catalogue) return;
        reportedNoPictures_ = &catalogue;
        engine::Log::Error("LevelSettings \"" + catalogue.assetPath() +
                           "\" field \"worldEnvironmentSprites\": the step row needs at least one world picture");
        return;
    }
    // The remainder of a negative number is negative in C++, so s is added before the second one:
    // with 4 pictures, -1 becomes 3. An empty list has already returned, so s is not zero here.
    auto wrap = [s](int i) { return ((i % s) + s) % s; };
    // World numbers count from 1 and pictures from 0. With 4 pictures, world 4 shows picture 3 and
    // picture 0 as the next.
    if (currentEnvironmentImage) currentEnvironmentImage->sprite = catalogue.worldEnvironmentSprites[size_t(wrap(worldNumber - 1))];
    if (nextEnvironmentImage) nextEnvironmentImage->sprite = catalogue.worldEnvironmentSprites[size_t(wrap(worldNumber))];
}

void ProgressionSteps::Disable() {
    if (progressStep) progressStep->SetActive(false);
}

}  // namespace Vorrel
