#pragma once
// Toggle: an on/off switch. A click flips it. `onValueChanged` is raised with the new state
// whenever the state really changes (by click or SetIsOn); setting the state it already has
// raises nothing. `onGraphic` is shown while on and `offGraphic` while off (either may be empty),
// e.g. a check mark, or a knob on each side of a switch.

#include "engine/event/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<GameObject> onGraphic;
    Ref<GameObject> offGraphic;

    bool isOn() const { return isOn_; }
    /// Changes the state; raises onValueChanged when it differs.
    void SetIsOn(bool on);
    /// Changes the state and the visuals without notifying (restoring saved settings).
    void SetIsOnWithoutNotify(bool on);

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void PointerUp(const UiPointer& pointer, bool inside) override;

private:
    void ShowState();
    bool isOn_ = true;
};

}  // namespace engine
