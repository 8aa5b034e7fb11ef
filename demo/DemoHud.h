#pragma once
// DemoHud: how the demo characters and the demo level reach the upper HUD (the virtual stick,
// the twin sticks, the progress bar and the first-person switch of its game settings). The stick
// is shown while a demo character is touched, whatever the settings. Each owner keeps one; with no HUD on screen every call is skipped and the first one logs a single
// error naming the owner's object, so a level without the UI scene still plays.

#include <glm/vec2.hpp>

namespace engine {
class Component;
}

namespace Vorrel {
class ScreenHUDHigh;
}

namespace Vorrel::Demo {

class DemoHud {
public:
    void ActiveVirtualStick(const engine::Component& owner, glm::vec2 p);
    void MoveVirtualStick(const engine::Component& owner, glm::vec2 p);
    void InactiveVirtualStick(const engine::Component& owner);
    void SetProgression(const engine::Component& owner, float progress);
    /// The HUD's `gameSettings.forceFpsCamera`; false without a HUD or settings.
    bool ForceFpsCamera() const;
    /// Horizontal and vertical values of the twin sticks (-1..1); (0, 0) when missing.
    glm::vec2 LeftStick(const engine::Component& owner);
    glm::vec2 RightStick(const engine::Component& owner);

private:
    ScreenHUDHigh* Hud(const engine::Component& owner);
    glm::vec2 Stick(const engine::Component& owner, bool left);
    void Report(const engine::Component& owner, bool& flag, const char* what);

    bool reportedHud_ = false;
    bool reportedSticks_ = false;
};

}  // namespace Vorrel::Demo
