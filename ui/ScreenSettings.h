#pragma once
// ScreenSettings: the sound and vibration switches and the rate-the-game prompt. The switches are
// the save record's settings.isSoundsOn and settings.isVibrationsOn; sound also sets the global
// audio volume (1 or 0) in the same frame. The prompt is the registry screen "NotationScreen",
// whose rate control opens the store page link of the build settings.
//
// Lifecycle:
//   Awake   the content-root lookup (ScreenUI); the switches' change notifications and the
//           controls' clicks are bound (rate, open and close of the prompt).
//   Start   InitSettings(): the switches take the saved values (a switch whose layout state
//           differs notifies, and its handler writes the same value back and saves), then the
//           global volume follows the sound switch.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/ScreenUI.h"

namespace Vorrel {

class BuildSettings;

class ScreenSettings : public ScreenUI {
public:
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleVibration;
    /// The prompt's rate control, and the controls that open and close the prompt.
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> openNotationButton;
    engine::Ref<engine::Button> closeNotationButton;
    /// Where the store page link comes from.
    const BuildSettings* buildSettings = nullptr;

    static constexpr const char* kNotationScreen = "NotationScreen";

    void InitSettings();
    /// The sound switch: the saved flag, the global volume (1 on, 0 off), an unforced save.
    void EnableSound(bool on);
    /// The vibration switch: the saved flag and an unforced save; nothing else.
    void EnableVibration(bool on);
    /// Opens the store page link, then hides the prompt.
    void OpenRateTheGame();
    /// Shows (true) or hides the "NotationScreen" prompt.
    void DisplayPopupNotation(bool show);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowNotation() { DisplayPopupNotation(true); }
    void HideNotation() { DisplayPopupNotation(false); }
};

}  // namespace Vorrel
