/*
 * Switches a progress bar between two looks and drives its fill and marker. Init picks either the
 * two level numbers or one world label and empties the fill; SetProgression then applies one share
 * to both fill and marker. References that are not set are skipped, so the parts that are present
 * still update.
 */
#include "ui/ProgressionBar.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "ui/TextIds.h"

#include <algorithm>
#include <cmath>

namespace Vorrel {

namespace {
void Show(engine::Label* label, bool show) {
    if (label) label->gameObject().SetActive(show);
}
}  // namespace

const engine::FieldTable& ProgressionBar::Fields() {
    using F = engine::FieldsOf<ProgressionBar>;
    static const engine::FieldTable table = F::Table({
        F::Member<&ProgressionBar::progressBar>("progressBar"),
        F::Member<&ProgressionBar::currentLevel>("currentLevel"),
        F::Member<&ProgressionBar::nextLevel>("nextLevel"),
        F::Member<&ProgressionBar::worldText>("worldText"),
        F::Member<&ProgressionBar::progressBarImage>("progressBarImage"),
        F::Member<&ProgressionBar::playerHeadImage>("playerHeadImage"),
        F::Member<&ProgressionBar::startTransform>("startTransform"),
        F::Member<&ProgressionBar::endTransform>("endTransform"),
    });
    return table;
}

void ProgressionBar::Init() {
    if (progressBar) progressBar->SetActive(true);
    if (progressBarImage) progressBarImage->SetFillAmount(0.0f);
    const LevelManager* levels = LevelManager::Instance.Get();
    // Without a level manager or a catalogue this is false and the bar falls back to level
    // numbers. When it is true, `levels` is known to be non-null in the branch below.
    const bool worlds = levels && levels->levelSettings &&
                        levels->levelSettings->levelProgressionType == LevelSettings::LevelProgressionType::Step;
    Show(currentLevel.Get(), !worlds);
    Show(nextLevel.Get(), !worlds);
    Show(worldText.Get(), worlds);
    if (worlds) {
        if (worldText)
            worldText->text = TextIds::Format(TextIds::Text(TextIds::WorldLabel), std::to_string(levels->currentWorldNumber));
        return;
    }
    // 64-bit: the level after the last one is still a number to show.
    const int64_t level = SaveManager::saveContainer ? SaveManager::saveContainer->progression.level : 1;
    if (currentLevel) currentLevel->text = std::to_string(level);
    if (nextLevel) nextLevel->text = std::to_string(level + 1);
}

void ProgressionBar::SetProgression(float progress) {
    // The finite test comes first because clamp would let NaN through. 1.2 becomes 1, -0.5 becomes
    // 0, and infinity becomes 0 rather than 1.
    const float q = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (progressBarImage) progressBarImage->SetFillAmount(q);
    engine::Image* head = playerHeadImage.Get();
    // The fill is already written here, so a bar without a marker or end points still fills.
    if (!head || !startTransform || !endTransform) return;
    const glm::vec3 s = startTransform->position();
    const glm::vec3 e = endTransform->position();
    // With ends at x 100 and x 300, a share of 0.25 puts the marker at x 150.
    head->transform().SetPosition(s + (e - s) * q);
}

void ProgressionBar::Disable() {
    if (progressBar) progressBar->SetActive(false);
}

}  // namespace Vorrel
