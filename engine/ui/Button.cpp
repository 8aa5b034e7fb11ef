/*
 * A lift inside goes through Click, which ignores non-interactable buttons and raises
 * onControlUsed before onClick.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    Engine::Instance->Module<UiSystem>().onControlUsed.Raise();
    onClick.Raise();
}

void Button::PointerUp(const UiPointer&, bool inside) {
    if (inside) Click();
}

}  // namespace engine
