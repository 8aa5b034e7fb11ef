/*
 * Turns a click on a Button into a call on the current UIManager. The action chosen in content
 * decides between the start flow and showing or hiding the screen called screenName.
 */
#include "ui/UIButtonAction.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"

namespace Vorrel {

const engine::EnumTable& EnumNames(UIButtonAction::Action) {
    // These numbers must follow the enum's order: StartGame is 0, ShowScreen 1, HideScreen 2.
    static const engine::EnumTable table{"Action", {{"StartGame", 0}, {"ShowScreen", 1}, {"HideScreen", 2}}};
    return table;
}

const engine::FieldTable& UIButtonAction::Fields() {
    using F = engine::FieldsOf<UIButtonAction>;
    static const engine::FieldTable table = F::Table({
        F::Member<&UIButtonAction::action>("action"),
        F::Member<&UIButtonAction::screenName>("screenName"),
    });
    return table;
}

void UIButtonAction::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &UIButtonAction::Run);
    else engine::Log::Error("object \"" + gameObject().name + "\": UIButtonAction needs a Button on the same object");
}

void UIButtonAction::Run() {
    // Looked up at each click and not cached, so a click with no live manager does nothing.
    UIManager* manager = UIManager::Instance.Get();
    if (!manager) return;
    switch (action) {
        case Action::StartGame: manager->OnClickStartGame(); break;
        case Action::ShowScreen: manager->ShowScreen(screenName); break;
        case Action::HideScreen: manager->HideScreen(screenName); break;
    }
}

}  // namespace Vorrel
