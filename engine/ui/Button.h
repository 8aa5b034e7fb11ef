#pragma once
// Button: a control that raises `onClick` when a finger that pressed it lifts over it.

#include "engine/event/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
public:
    /// Raised on a click, during the input phase of the frame the finger lifted.
    Event<> onClick;

    /// Clicks in code (a keyboard shortcut, a test): raises onClick when interactable.
    void Click();

    static const FieldTable& Fields();

protected:
    void PointerUp(const UiPointer& pointer, bool inside) override;
};

}  // namespace engine
