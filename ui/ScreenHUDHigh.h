#pragma once
// ScreenHUDHigh: the upper heads-up display (registry name "HUDHigh"): how far the player is, as
// a progress bar or as the step row of the current world (the catalogue decides, separately for
// the start screen and for play), plus the virtual stick and the twin sticks.
//
// Lifecycle:
//   Start   subscribes GameManager_OnGameStart to OnGameStart (never removed: the UI scene
//           lives for the whole run, and a dead target is skipped).
//   ShowScreen(true)   the base behaviour, then the display for levelProgressionTypeOnStartScreen,
//           the stick shown or hidden (showVirtualStick), the twin sticks (forceFpsCamera), and
//           the stick at rest, with its tutorial when tutoOnStartScreen is VirtualStickTuto.
//   ShowScreen(false)  the base behaviour only.
//   OnGameStart   the display for levelProgressionTypeOnGameplay; the stick tutorial ends.
// Each choice of display is traced as `screen` {"name", "display": "Bar" | "Step" | "None"}.

#include "core/GameSettings.h"
#include "core/LevelSettings.h"
#include "ui/FpsTwinSticks.h"
#include "ui/ProgressionBar.h"
#include "ui/ProgressionSteps.h"
#include "ui/ScreenUI.h"
#include "ui/VirtualStick.h"

namespace Vorrel {

class ScreenHUDHigh : public ScreenUI {
public:
    const GameSettings* gameSettings = nullptr;
    ProgressionBar progressionBar;
    ProgressionSteps progressionSteps;
    VirtualStick virtualStick;
    FpsTwinSticks fpsTwinSticks;

    void ShowScreen(bool show) override;
    /// The active level's progress 0..1, every frame of play (see ProgressionBar::SetProgression).
    void SetProgression(float progress) { progressionBar.SetProgression(progress); }
    /// Marks the current step pin completed (a victory on a Step gameplay display).
    void SetCompleteCurrentStep();
    void GameManager_OnGameStart();

    // The stick, for the characters' touch handlers (normalised positions).
    void ShowVirtualStick(bool show) { virtualStick.ShowVirtualStick(show); }
    void ActiveVirtualStick(glm::vec2 p) { virtualStick.ActiveStick(p); }
    void MoveVirtualStick(glm::vec2 p) { virtualStick.MoveStick(p); }
    void InactiveVirtualStick() { virtualStick.InactiveStick(); }
    void EnableTwinSticks(bool enable) { fpsTwinSticks.EnableTwinSticks(enable); }

    /// Shows the display for type `t`: Step the row, Bar the bar, anything else neither.
    void ChooseDisplay(LevelSettings::LevelProgressionType t);

    static const engine::FieldTable& Fields();

protected:
    void Start() override;

private:
    bool StickTutorial() const;
    static const LevelSettings* Catalogue();
};

}  // namespace Vorrel
