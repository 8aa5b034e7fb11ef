#pragma once
// UIKeyboard: the desktop's keys for the screens, beside the touches.
//   Enter or Space  presses the screen's main control: the end screen's claim (or retry) while
//                   it shows, else the start control. Only where a tap would press it: a fade or
//                   a popup over the control takes the key too, and a press while a countdown
//                   runs is refused as a tap is.
//   Escape          opens the settings screen from the start screen, and closes it when open.
// A key press uses the control as a click does (Button::Click): the same handlers run and the
// same "Button" sound plays. Keys reach the game's own code too (the maze reads the arrows).

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Button;
}

namespace Vorrel {

class UIKeyboard : public engine::Component {
public:
    /// The registry name of the screen Escape opens and closes.
    std::string settingsScreenName = "SettingsScreen";

    /// The control Enter and Space would press now, or null.
    static engine::Button* MainControl();

    static const engine::FieldTable& Fields();

protected:
    void Update() override;

private:
    void ToggleSettings();
};

}  // namespace Vorrel
