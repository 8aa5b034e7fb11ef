#pragma once
// FpsTwinSticks: two on-screen joysticks for first-person steering (a record of ScreenHUDHigh):
// the left one moves, the right one turns. The joystick humanoid reads their values.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Joystick.h"

namespace Vorrel {

struct FpsTwinSticks {
    engine::Ref<engine::GameObject> fpsTwinSticksParent;
    engine::Ref<engine::Joystick> joystickL;
    engine::Ref<engine::Joystick> joystickR;

    void EnableTwinSticks(bool enable) {
        if (fpsTwinSticksParent) fpsTwinSticksParent->SetActive(enable);
    }

    static const engine::FieldTable& Fields() {
        using F = engine::FieldsOf<FpsTwinSticks>;
        static const engine::FieldTable table = F::Table({
            F::Member<&FpsTwinSticks::fpsTwinSticksParent>("fpsTwinSticksParent"),
            F::Member<&FpsTwinSticks::joystickL>("joystickL"),
            F::Member<&FpsTwinSticks::joystickR>("joystickR"),
        });
        return table;
    }
};

}  // namespace Vorrel
