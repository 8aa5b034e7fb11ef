/*
 * Forwards stick and progress calls from demo objects to the upper HUD. Each call looks the HUD up
 * again through the UI manager and keeps no pointer, so a HUD that appears later is picked up and
 * one that is gone is not used. Hud adds error reporting to that lookup, and Stick builds on Hud
 * for the two twin sticks.
 */
#include "demo/DemoHud.h"

#include "engine/content/FieldTable.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/UIManager.h"

#include <string>

namespace Vorrel::Demo {

namespace {
// Null when there is no UI manager or when the manager has no upper HUD; it logs nothing itself.
ScreenHUDHigh* LiveHud() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->hudHighScreen.Get() : nullptr;
}
}  // namespace

ScreenHUDHigh* DemoHud::Hud(const engine::Component& owner) {
    ScreenHUDHigh* hud = LiveHud();
    if (!hud) Report(owner, reportedHud_, "found no upper HUD (ScreenHUDHigh) on screen");
    return hud;
}

void DemoHud::ActiveVirtualStick(const engine::Component& owner, glm::vec2 p) {
    ScreenHUDHigh* h = Hud(owner);
    if (!h) return;
    // The demo characters steer by the stick, so it shows while they are touched even when the
    // game settings hide it for the other levels (the HUD applies the settings again each time
    // it is shown, at the next level).
    h->ShowVirtualStick(true);
    h->ActiveVirtualStick(p);
}

void DemoHud::MoveVirtualStick(const engine::Component& owner, glm::vec2 p) {
    if (ScreenHUDHigh* h = Hud(owner)) h->MoveVirtualStick(p);
}

void DemoHud::InactiveVirtualStick(const engine::Component& owner) {
    if (ScreenHUDHigh* h = Hud(owner)) h->InactiveVirtualStick();
}

void DemoHud::SetProgression(const engine::Component& owner, float progress) {
    if (ScreenHUDHigh* h = Hud(owner)) h->SetProgression(progress);
}

// Uses the silent lookup: there is no owner to name in an error, and a const method cannot set the
// reported flag.
bool DemoHud::ForceFpsCamera() const {
    const ScreenHUDHigh* hud = LiveHud();
    return hud && hud->gameSettings && hud->gameSettings->forceFpsCamera;
}

glm::vec2 DemoHud::LeftStick(const engine::Component& owner) { return Stick(owner, true); }
glm::vec2 DemoHud::RightStick(const engine::Component& owner) { return Stick(owner, false); }

glm::vec2 DemoHud::Stick(const engine::Component& owner, bool left) {
    ScreenHUDHigh* hud = Hud(owner);
    // A zero vector reads as a centred stick, so callers need no check of their own.
    if (!hud) return glm::vec2(0.0f);
    const engine::Joystick* stick = (left ? hud->fpsTwinSticks.joystickL : hud->fpsTwinSticks.joystickR).Get();
    if (!stick) {
        // Both sticks share one flag: once a missing left stick is logged, a missing right one is
        // not.
        Report(owner, reportedSticks_, left ? "found no left twin stick on the upper HUD (fpsTwinSticks.joystickL)"
                                            : "found no right twin stick on the upper HUD (fpsTwinSticks.joystickR)");
        return glm::vec2(0.0f);
    }
    return stick->direction();
}

// The caller passes the flag to use, which keeps a missing HUD and a missing stick as separate
// reports. Neither flag is reset, so each is logged at most once per DemoHud.
void DemoHud::Report(const engine::Component& owner, bool& flag, const char* what) {
    if (flag) return;
    flag = true;
    engine::Log::Error("object \"" + owner.gameObject().name + "\": " + std::string(engine::ShortTypeName(owner.type().name)) +
                       " " + what + "; those HUD calls are skipped");
}

}  // namespace Vorrel::Demo
