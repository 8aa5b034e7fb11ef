/*
 * Ties a UI button's click to the keyboard camera switcher; each press looks up the live switcher
 * anew, so one enabled after this button woke is still found.
 */
#include "cameras/CameraSwitchButton.h"

#include "cameras/Cameras.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

const engine::FieldTable& CameraSwitchButton::Fields() {
    using F = engine::FieldsOf<CameraSwitchButton>;
    static const engine::FieldTable table = F::Table({F::Member<&CameraSwitchButton::key>("key")});
    return table;
}

void CameraSwitchButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &CameraSwitchButton::Press);
}

void CameraSwitchButton::Press() {
    if (Cameras* switcher = Cameras::Instance()) switcher->Switch(key);
}
