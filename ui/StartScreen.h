#pragma once
// StartScreen: the screen a level starts from (registry name "StartScreen"): the game's title,
// the tutorial picture chosen by the game settings, a tap-to-play prompt and an optional
// countdown before the level starts.
//
// Lifecycle:
//   Awake   the content-root lookup (ScreenUI).
//   Start   once: 1. the countdown label is hidden  2. PrintGameName()
//           3. ShowLevelTutorial(): the level's tutorial picture and hint (again whenever a
//              level is built: OnLevelCreated)
//           4. the prompt shown unless gameSettings.disableTapToPlayText.
//           Showing the screen again later does not repeat this.
// A missing buildSettings or gameSettings is a layout error: logged once, that step skipped.

#include "core/BuildSettings.h"
#include "core/GameSettings.h"
#include "engine/ui/Label.h"
#include "ui/ScreenUI.h"

#include <functional>

namespace Vorrel {

class StartScreen : public ScreenUI {
public:
    const BuildSettings* buildSettings = nullptr;  ///< source of gameName
    const GameSettings* gameSettings = nullptr;    ///< tutoOnStartScreen, disableTapToPlayText
    /// The start control runs the countdown before starting the level.
    bool hasTimer = false;
    engine::Ref<engine::Label> tapToPlayMessage;
    /// Countdown length in whole seconds.
    int startTimerDuration = 0;
    engine::Ref<engine::Label> startTimerText;
    engine::Ref<engine::Label> gameTitle;
    engine::Ref<engine::GameObject> tutoTapSwerve;
    engine::Ref<engine::GameObject> tutoTapHold;
    engine::Ref<engine::GameObject> tutoTapSlide;
    /// The title's hint; it follows the level's tutorial (TextIds::HintFor).
    engine::Ref<engine::Label> hintText;

    /// The text written when the countdown is over, shown for kGoSeconds of game time.
    static constexpr const char* kGoText = "GO !";
    static constexpr float kGoSeconds = 1.0f;

    /// Writes buildSettings.gameName into the title.
    void PrintGameName();
    /// Activates exactly the picture of `tuto` (none for None and VirtualStickTuto).
    void SetVisualTutoOnScreen(eTutoOnScreen tuto);
    /// The tutorial of the level being built: its LevelSettings entry's, else the game settings'.
    eTutoOnScreen LevelTutorial() const;
    /// Shows the level's tutorial picture and shows the matching hint in `hintText` (LabelText::Show,
    /// its trace record naming the tutorial too).
    void ShowLevelTutorial();
    /// The countdown, on game time: the prompt gives way to the countdown label, which shows the
    /// whole seconds left ("3", "2", "1"), then "GO !" for one second; then the label is hidden,
    /// the prompt comes back (unless disabled in the game settings) and `action` runs, once.
    /// Each change of the label is traced as `screen` {"name", "timer"}.
    engine::Sequence LaunchTimer(std::function<void()> action);

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowPrompt();
    void WriteTimer(const char* text);
};

}  // namespace Vorrel
