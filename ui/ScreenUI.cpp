/*
 * Shows and hides a screen by switching its content root while the screen's own object keeps its
 * state. ShowScreen changes the root first and then starts the button animation, which relies on
 * UIManager for each pop. Derived screens that override Awake or ShowScreen need to call the base,
 * or the root is never found or switched.
 */
#include "ui/ScreenUI.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "ui/UIManager.h"

namespace Vorrel {

const engine::FieldTable& ScreenUI::Fields() {
    using F = engine::FieldsOf<ScreenUI>;
    static const engine::FieldTable table = F::Table({
        F::Member<&ScreenUI::screenName>("screenName"),
        F::Member<&ScreenUI::bouncyButtons>("bouncyButtons"),
    });
    return table;
}

void ScreenUI::Awake() {
    // Only direct children are searched and the first match wins; leaving the loop without one is
    // the error case.
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().name == "Parent") {
            parentGO = &child->gameObject();
            return;
        }
    }
    engine::Log::Error("object \"" + gameObject().name + "\": screen \"" + screenName +
                       "\" has no direct child named \"Parent\" to show and hide; the screen stays as it is");
}

void ScreenUI::ShowScreen(bool show) {
    SetContentActive(show);
    // Tests the screen's own object, which SetContentActive does not switch, so hiding the content
    // does not prevent the start.
    if (!bouncyButtons.empty() && gameObject().activeInHierarchy()) StartSequence(BouncyButtons());
}

bool ScreenUI::IsShown() const { return parentGO && parentGO->activeInHierarchy(); }

void ScreenUI::SetContentActive(bool active) {
    engine::GameObject* root = parentGO.Get();
    // Compares the root's own flag, not its state in the hierarchy, so a repeated request changes
    // and traces nothing.
    if (!root || root->activeSelf() == active) return;
    root->SetActive(active);
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("screen", traceName(), {{"shown", active}});
}

const std::string& ScreenUI::traceName() const { return screenName.empty() ? gameObject().name : screenName; }

engine::Sequence ScreenUI::BouncyButtons() {
    // All buttons shrink before the first wait, or the later ones would stand at full size until
    // their turn.
    for (const engine::Ref<engine::Transform>& button : bouncyButtons)
        if (button) button->SetLocalScale({0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < bouncyButtons.size(); ++i) {
        // Button and manager are looked up on each pass, as either may have gone during the
        // previous pop.
        engine::Transform* button = bouncyButtons[i].Get();
        UIManager* manager = UIManager::Instance.Get();
        if (!button || !manager) continue;
        co_await StartSequence(manager->ObjectPop(kBouncyPopDuration, button));
    }
}

}  // namespace Vorrel
