// First-person steering: the upper HUD's forceFpsCamera hands the humanoid to the twin sticks.

#include "DemoFixture.h"

#include "core/GameSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/UIManager.h"

#include <cmath>

using namespace Vorrel;
using namespace Vorrel::Demo;

namespace {

// A 1080 x 1920 screen, so canvas units are pixels; sticks 200 units wide (radius 100).
struct FirstPersonTest : DemoFixture {
    GameSettings settings;
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    HumanoidePlayer* player = nullptr;

    FirstPersonTest() {
        e->app().screenWidth = 1080;
        e->app().screenHeight = 1920;
        canvas.AddComponent<engine::Canvas>();
        settings.forceFpsCamera = true;
        engine::GameObject& hudObject = engine::GameObject::Create("HUDHigh", &canvas.transform());
        auto& hud = hudObject.AddComponent<ScreenHUDHigh>();
        hud.gameSettings = &settings;
        hud.fpsTwinSticks.joystickL = &Stick("Stick L", {250, 300});
        hud.fpsTwinSticks.joystickR = &Stick("Stick R", {830, 300});
        UIManager::Instance = nullptr;
        engine::GameObject::Create("UIManager").AddComponent<UIManager>();
        Floor();
        player = &Humanoid();
        player->hasStickProportionalSpeed = true;  // ignored in first person
        Frames(1);
        Hub().StartGame();
        player->Controller_OnTouchEnter({0.2f, 0.2f});  // a finger is down
    }
    engine::Joystick& Stick(const char* name, glm::vec2 at) {
        engine::GameObject& o = engine::GameObject::Create(name, &canvas.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetSizeDelta({200, 200});
        rt.SetAnchoredPosition(at);
        o.AddComponent<engine::Image>();
        return o.AddComponent<engine::Joystick>();
    }
    /// Both sticks pushed: left by `left` units from its centre, right by `right`, then held.
    void Push(glm::vec2 left, glm::vec2 right) {
        const long f = e->time().frameCount() + 1;
        auto at = [](glm::vec2 c, glm::vec2 d) { return std::to_string(int(c.x + d.x)) + " " + std::to_string(int(c.y + d.y)); };
        Script(std::to_string(f) + " down 0 250 300\n" + std::to_string(f) + " down 1 830 300\n" +
               std::to_string(f + 1) + " move 0 " + at({250, 300}, left) + "\n" + std::to_string(f + 1) + " move 1 " +
               at({830, 300}, right) + "\n");
        Frames(2);
    }
    float Yaw() const { return glm::degrees(std::atan2(player->transform().forward().x, player->transform().forward().z)); }
};

}  // namespace

TEST_F(FirstPersonTest, TheLeftStickMovesForwardAtFullSpeedWhateverTheFingersTravel) {
    Push({0, 80}, {0, 0});  // left stick 0.8 up: forward at 0.8 of full speed, whatever the finger's travel
    Frames(1);
    EXPECT_NEAR(player->curSpeed, 3.0f, 1e-5f) << "full speed: the proportional flag is ignored";
    EXPECT_NEAR(player->controller->velocity().z, 2.4f, 1e-3f);
    EXPECT_NEAR(player->controller->velocity().x, 0.0f, 1e-3f);
}

TEST_F(FirstPersonTest, TheRightStickTurnsTwoDegreesAFrameAtFullTilt) {
    Push({-100, 0}, {150, 0});  // left stick full left (strafe), right stick full right (clamped to 1)
    const float before = Yaw();
    Frames(10);
    EXPECT_NEAR(Yaw() - before, 10 * 120.0f / 60.0f, 1e-2f);
    const glm::vec3 v = player->controller->velocity();
    EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 3.0f, 1e-2f);
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(v.x, 0, v.z)), -player->transform().right()), 1.0f, 0.01f)
        << "a strafe to the character's left";
}

TEST_F(DemoFixture, ThirdPersonWithAHudWithoutFirstPersonStillUsesTheStickRatio) {
    // The same HUD with forceFpsCamera off: the proportional speed applies again.
    GameSettings settings;
    engine::GameObject& hudObject = engine::GameObject::Create("HUDHigh");
    hudObject.AddComponent<ScreenHUDHigh>().gameSettings = &settings;
    UIManager::Instance = nullptr;
    engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    Floor();
    HumanoidePlayer& h = Humanoid();
    h.hasStickProportionalSpeed = true;
    Frames(1);
    Hub().StartGame();
    h.Controller_OnTouchEnter({0.5f, 0.5f});
    h.Controller_OnTouchDrag({0.51f, 0.5f});
    Frames(1);
    EXPECT_NEAR(h.curSpeed, 3.0f * 0.25f, 1e-4f);
    EXPECT_EQ(LogsMentioning("found no upper HUD"), 0);
}
