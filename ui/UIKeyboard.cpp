/*
 * Polls the keyboard once per frame and turns presses into clicks on the screens' own buttons or
 * into a screen toggle. Enter and Space ask MainControl, which picks a button from UIManager's
 * state and puts it through the UI's hit test. Escape looks its screen up in UIManager's registry.
 * With no live UIManager, neither path does anything.
 */
#include "ui/UIKeyboard.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "ui/ScreenEnd.h"
#include "ui/ScreenUI.h"
#include "ui/StartScreen.h"
#include "ui/UIButtonAction.h"
#include "ui/UIManager.h"

namespace Vorrel {

namespace {

/// True when a tap at the middle of `button` would press it (nothing over it, interactable).
bool TapWouldPress(engine::Button& button) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    const auto* canvas = button.gameObject().GetComponentInParent<engine::Canvas>();
    auto* ui = engine::Engine::Instance->FindModule<engine::UiSystem>();
    if (!canvas || !ui) return false;
    // The position goes into the canvas's own space, then scaleFactor brings it to the units of
    // the hit test: local (100, 50) at a factor of 2 is tested at (200, 100). Another control or
    // null as the answer means the button is not reachable.
    const glm::vec3 local = canvas->transform().InverseTransformPoint(button.transform().position());
    return ui->HitControl(glm::vec2(local) * canvas->scaleFactor()) == &button;
}

// Takes the first StartGame action whose object has a Button that a tap would press; the rest are
// passed over, so a covered start button does not hide a reachable one.
engine::Button* StartControl() {
    std::vector<UIButtonAction*> actions;
    engine::FindObjectsOfType(actions);
    for (UIButtonAction* action : actions)
        if (action->action == UIButtonAction::Action::StartGame)
            if (auto* button = action->GetComponent<engine::Button>(); button && TapWouldPress(*button)) return button;
    return nullptr;
}

}  // namespace

const engine::FieldTable& UIKeyboard::Fields() {
    using F = engine::FieldsOf<UIKeyboard>;
    static const engine::FieldTable table = F::Table({F::Member<&UIKeyboard::settingsScreenName>("settingsScreenName")});
    return table;
}

engine::Button* UIKeyboard::MainControl() {
    UIManager* manager = UIManager::Instance.Get();
    if (!manager) return nullptr;
    // A shown end screen decides alone: while its claim is collecting or covered the result is
    // null, and the start control is not tried.
    if (const ScreenEnd* end = manager->endScreen.Get(); end && end->IsShown()) {
        engine::Button* claim = end->collectBtn.Get();
        return claim && !end->collecting() && TapWouldPress(*claim) ? claim : nullptr;
    }
    if (manager->countdownRunning()) return nullptr;
    return StartControl();
}

void UIKeyboard::Update() {
    const engine::Input& input = engine::Input::Get();
    if (input.GetKeyDown(engine::Key::Escape)) ToggleSettings();
    // One condition for both keys, so Enter and Space going down in the same frame give one click.
    if (input.GetKeyDown(engine::Key::Enter) || input.GetKeyDown(engine::Key::Space))
        if (engine::Button* control = MainControl()) control->Click();
}

void UIKeyboard::ToggleSettings() {
    UIManager* manager = UIManager::Instance.Get();
    if (!manager) return;
    ScreenUI* settings = nullptr;
    for (const engine::Ref<ScreenUI>& screen : manager->screens)
        if (screen && screen->screenName == settingsScreenName) {
            settings = screen.Get();
            break;
        }
    if (!settings) return;
    const StartScreen* start = manager->startScreen.Get();
    // Read before anything changes, since it also chooses the direction below. Closing skips the
    // start screen test, so open settings can be closed in any state.
    const bool open = settings->IsShown();
    // Opened only from where the gear is: the start screen, no countdown running.
    if (!open && !(start && start->IsShown() && !manager->countdownRunning())) return;
    // Raised after all the refusals above, so an ignored Escape does not count as a used control.
    engine::Engine::Instance->Module<engine::UiSystem>().onControlUsed.Raise();
    UIManager::StaticShowScreen(!open, settingsScreenName);
}

}  // namespace Vorrel
