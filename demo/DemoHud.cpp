#include "demo/DemoHud.h"

#include "engine/content/FieldTable.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace Vorrel::Demo {

ScreenHUDHigh* DemoHud::Hud(const engine::Component& owner) {
    Report(owner, "no upper HUD (ScreenHUDHigh) on screen");
    return nullptr;
}

void DemoHud::ActiveVirtualStick(const engine::Component& owner, glm::vec2) { Hud(owner); }
void DemoHud::MoveVirtualStick(const engine::Component& owner, glm::vec2) { Hud(owner); }
void DemoHud::InactiveVirtualStick(const engine::Component& owner) { Hud(owner); }
void DemoHud::SetProgression(const engine::Component& owner, float) { Hud(owner); }
bool DemoHud::ForceFpsCamera() const { return false; }
glm::vec2 DemoHud::LeftStick(const engine::Component& owner) {
    Hud(owner);
    return glm::vec2(0.0f);
}
glm::vec2 DemoHud::RightStick(const engine::Component& owner) {
    Hud(owner);
    return glm::vec2(0.0f);
}

void DemoHud::Report(const engine::Component& owner, const char* what) {
    if (reported_) return;
    reported_ = true;
    engine::Log::Error("object \"" + owner.gameObject().name + "\": " + std::string(engine::ShortTypeName(owner.type().name)) + " found " + what +
                       "; its HUD calls are skipped");
}

}  // namespace Vorrel::Demo
