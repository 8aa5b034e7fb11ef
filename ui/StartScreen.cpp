/*
 * Prepares the screen a level starts from and runs its countdown. Start fills in the title and
 * prompt and shows the tutorial, which is then refreshed through OnLevelCreated. LevelTutorial
 * makes the choice, and ShowLevelTutorial hands that one value to both the picture and the hint so
 * that they agree. LaunchTimer is a sequence that resumes frame by frame, borrows the prompt's
 * place for the countdown label, and gives it back before calling the action.
 */
#include "ui/StartScreen.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "ui/LabelText.h"
#include "ui/TextIds.h"

#include <cmath>
#include <cstdio>

namespace Vorrel {

namespace {
// An empty reference is skipped, so a layout may leave out a picture.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
void SetLabelActive(const engine::Ref<engine::Label>& label, bool active) {
    if (label) label->gameObject().SetActive(active);
}
}  // namespace

const engine::FieldTable& StartScreen::Fields() {
    using F = engine::FieldsOf<StartScreen>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&StartScreen::buildSettings>("buildSettings"),
        F::Member<&StartScreen::gameSettings>("gameSettings"),
        F::Member<&StartScreen::hasTimer>("hasTimer"),
        F::Member<&StartScreen::tapToPlayMessage>("tapToPlayMessage"),
        F::Member<&StartScreen::startTimerDuration>("startTimerDuration"),
        F::Member<&StartScreen::startTimerText>("startTimerText"),
        F::Member<&StartScreen::gameTitle>("gameTitle"),
        F::Member<&StartScreen::tutoTapSwerve>("tutoTapSwerve"),
        F::Member<&StartScreen::tutoTapHold>("tutoTapHold"),
        F::Member<&StartScreen::tutoTapSlide>("tutoTapSlide"),
        F::Member<&StartScreen::hintText>("hintText"),
    });
    return table;
}

void StartScreen::Start() {
    SetLabelActive(startTimerText, false);
    PrintGameName();
    if (!gameSettings) {
        engine::Log::Error("object \"" + gameObject().name +
                           "\": StartScreen has no gameSettings; no tutorial picture, the prompt stays as laid out");
        return;
    }
    ShowLevelTutorial();
    // The direct call above covers the level as it stands now; this subscription covers the ones
    // created later.
    GameManager::OnLevelCreated.Add(this, &StartScreen::ShowLevelTutorial);
    SetLabelActive(tapToPlayMessage, !gameSettings->disableTapToPlayText);
}

// The event belongs to GameManager, not to this screen, so a subscription left behind could call
// into a destroyed object.
void StartScreen::OnDestroy() { GameManager::OnLevelCreated.Remove(this, &StartScreen::ShowLevelTutorial); }

// A level's own choice wins over the game settings: TapHold on the level beats TapSlide in the
// settings. A missing LevelManager or levelSettings counts as FromGameSettings, and with no
// gameSettings either the result is None.
eTutoOnScreen StartScreen::LevelTutorial() const {
    const LevelManager* levels = LevelManager::Instance.Get();
    const eTutoOnScreen own = levels && levels->levelSettings ? levels->levelSettings->GetCurrentTutorial()
                                                              : eTutoOnScreen::FromGameSettings;
    if (own != eTutoOnScreen::FromGameSettings) return own;
    return gameSettings ? gameSettings->tutoOnStartScreen : eTutoOnScreen::None;
}

void StartScreen::ShowLevelTutorial() {
    const eTutoOnScreen tuto = LevelTutorial();
    SetVisualTutoOnScreen(tuto);
    engine::Label* label = hintText.Get();
    if (!label) return;
    // HintFor gives an id for any tutorial, so with None the three pictures are off while the hint
    // still shows text 5.
    const int id = TextIds::HintFor(tuto);
    const engine::EnumEntry* name = EnumNames(tuto).FindValue(int64_t(tuto));
    LabelText::Show(*label, TextIds::Text(id), id, {{"tutorial", name ? name->name : "None"}});
}

void StartScreen::PrintGameName() {
    if (!buildSettings) {
        engine::Log::Error("object \"" + gameObject().name + "\": StartScreen has no buildSettings; the title stays as laid out");
        return;
    }
    if (gameTitle) gameTitle->text = buildSettings->gameName;
}

// Sets all three pictures on each call, which also turns off the one left from the previous level.
void StartScreen::SetVisualTutoOnScreen(eTutoOnScreen tuto) {
    SetActive(tutoTapSwerve, tuto == eTutoOnScreen::TapSwerve);
    SetActive(tutoTapHold, tuto == eTutoOnScreen::TapHold);
    SetActive(tutoTapSlide, tuto == eTutoOnScreen::TapSlide);
}

engine::Sequence StartScreen::LaunchTimer(std::function<void()> action) {
    SetLabelActive(tapToPlayMessage, false);
    SetLabelActive(startTimerText, true);
    if (startTimerText) startTimerText->text.clear();  // so the first number counts as a change
    // With a duration of 3 and frames of 0.5 s, `remaining` runs 2.5, 2.0, 1.5, 1.0, 0.5, 0 and
    // the label reads 3, 2, 2, 1, 1. A duration of zero or less skips the loop and goes straight
    // to kGoText.
    float remaining = float(startTimerDuration);
    while (remaining > 0.0f) {
        remaining -= engine::Time::Get().deltaTime();
        // The time is taken off first, so this second test is what keeps a "0" from being written
        // in the last pass.
        if (remaining > 0.0f) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", int(std::ceil(remaining)));
            WriteTimer(digits);
        }
        co_await engine::NextFrame();
    }
    WriteTimer(kGoText);
    co_await engine::WaitSeconds(kGoSeconds);
    SetLabelActive(startTimerText, false);
    ShowPrompt();
    // The action comes last, when label and prompt are already back in their resting state; an
    // empty function is skipped.
    if (action) action();
}

void StartScreen::ShowPrompt() {
    // The start-up step honours the switch; so does the countdown's end, or a disabled prompt
    // would come back from the second level on.
    SetLabelActive(tapToPlayMessage, !(gameSettings && gameSettings->disableTapToPlayText));
}

void StartScreen::WriteTimer(const char* text) {
    engine::Label* label = startTimerText.Get();
    // LaunchTimer calls this each frame, and the comparison reduces that to one write and one
    // trace record per number. Without a label nothing is traced either.
    if (!label || label->text == text) return;
    label->text = text;
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("screen", traceName(), {{"timer", text}});
}

}  // namespace Vorrel
