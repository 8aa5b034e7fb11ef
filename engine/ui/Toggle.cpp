/*
 * Flips a switch when a finger lifts over it and keeps its two graphics in step with the stored
 * state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphics change first, so listeners see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    // Only real changes: this also runs inside activation walks (OnEnable).
    if (GameObject* g = onGraphic.Get(); g && g->activeSelf() != isOn_) g->SetActive(isOn_);
    if (GameObject* g = offGraphic.Get(); g && g->activeSelf() == isOn_) g->SetActive(!isOn_);
}

void Toggle::OnEnable() { ShowState(); }

void Toggle::PointerUp(const UiPointer&, bool inside) {
    if (!inside || !IsInteractable()) return;
    // Raised before the flip: its listeners still read the old state.
    Engine::Instance->Module<UiSystem>().onControlUsed.Raise();
    SetIsOn(!isOn_);
}

}  // namespace engine
