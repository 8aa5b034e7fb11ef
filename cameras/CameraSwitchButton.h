#pragma once
// CameraSwitchButton: an on-screen button that does what its key does on the keyboard camera
// switcher (Cameras::Switch), for screens that have no keys. It needs a Button on its object;
// a click with no switcher live does nothing.

#include "engine/content/FieldTable.h"
#include "engine/input/Key.h"
#include "engine/scene/Component.h"

class CameraSwitchButton : public engine::Component {
public:
    /// The switcher key this button stands for.
    engine::Key key = engine::Key::Digit1;

    /// Switches as the key would.
    void Press();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
};
