/*
 * Turns a release inside the control into a click event.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

void Button::PointerUp(const UiPointer&, bool inside) {
    if (inside) Click();
}

}  // namespace engine
