/*
 * Fits the upper display to the moment: the start screen and the start of play can each ask for a
 * bar, a step row or neither. ShowScreen and the game-start handler both fetch the catalogue
 * afresh and hand its choice to ChooseDisplay, which sets both displays and traces the result.
 * With no catalogue the current display stays, and with no gameSettings the stick and twin sticks
 * are left alone.
 */
#include "ui/ScreenHUDHigh.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/scene/Engine.h"

namespace Vorrel {

const engine::FieldTable& ScreenHUDHigh::Fields() {
    using F = engine::FieldsOf<ScreenHUDHigh>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&ScreenHUDHigh::gameSettings>("gameSettings"),
        F::Member<&ScreenHUDHigh::progressionBar>("progressionBar"),
        F::Member<&ScreenHUDHigh::progressionSteps>("progressionSteps"),
        F::Member<&ScreenHUDHigh::virtualStick>("virtualStick"),
        F::Member<&ScreenHUDHigh::fpsTwinSticks>("fpsTwinSticks"),
    });
    return table;
}

void ScreenHUDHigh::Start() { GameManager::OnGameStart.Add(this, &ScreenHUDHigh::GameManager_OnGameStart); }

// Null when there is no level manager or it has no catalogue, so callers test the result before
// use.
const LevelSettings* ScreenHUDHigh::Catalogue() {
    const LevelManager* levels = LevelManager::Instance.Get();
    return levels ? levels->levelSettings : nullptr;
}

bool ScreenHUDHigh::StickTutorial() const {
    return gameSettings && gameSettings->showVirtualStick &&
           gameSettings->tutoOnStartScreen == eTutoOnScreen::VirtualStickTuto;
}

// Each branch sets both displays, so going from Step to Bar cannot leave the row showing beside
// the bar.
void ScreenHUDHigh::ChooseDisplay(LevelSettings::LevelProgressionType t) {
    using T = LevelSettings::LevelProgressionType;
    const char* name = "None";
    if (t == T::Step) {
        progressionBar.Disable();
        progressionSteps.Init();
        name = "Step";
    } else if (t == T::Bar) {
        progressionBar.Init();
        progressionSteps.Disable();
        name = "Bar";
    } else {
        progressionSteps.Disable();
        progressionBar.Disable();
    }
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("screen", traceName(), {{"display", name}});
}

void ScreenHUDHigh::ShowScreen(bool show) {
    ScreenUI::ShowScreen(show);
    if (!show) return;
    if (const LevelSettings* catalogue = Catalogue()) ChooseDisplay(catalogue->levelProgressionTypeOnStartScreen);
    // The display choice above needs only the catalogue, so it is made even when gameSettings is
    // missing.
    if (!gameSettings) return;
    virtualStick.ShowVirtualStick(gameSettings->showVirtualStick);
    fpsTwinSticks.EnableTwinSticks(gameSettings->forceFpsCamera);
    if (gameSettings->showVirtualStick) virtualStick.Init(StickTutorial());
}

void ScreenHUDHigh::GameManager_OnGameStart() {
    if (const LevelSettings* catalogue = Catalogue()) ChooseDisplay(catalogue->levelProgressionTypeOnGameplay);
    // The same test that chose the tutorial in ShowScreen, so other layouts leave the animator
    // untouched.
    if (StickTutorial()) virtualStick.DisableAnimator();
}

void ScreenHUDHigh::SetCompleteCurrentStep() {
    if (progressionSteps.currentStep) progressionSteps.currentStep->DoComplete();
}

}  // namespace Vorrel
