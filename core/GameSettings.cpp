/*
 * Supplies the tables that tie content text to the settings asset: the spelling of each tutorial
 * hint and the key of each member.
 */
#include "core/GameSettings.h"

namespace Vorrel {

const engine::EnumTable& EnumNames(eTutoOnScreen) {
    // Built on the first call and kept for the run, so the returned reference stays valid.
    static const engine::EnumTable table{
        "eTutoOnScreen", {{"None", 0}, {"TapSwerve", 1}, {"TapHold", 2}, {"TapSlide", 3}, {"VirtualStickTuto", 4}}};
    return table;
}

const engine::FieldTable& GameSettings::Fields() {
    using F = engine::FieldsOf<GameSettings>;
    static const engine::FieldTable table = F::Table({
        F::Member<&GameSettings::showVirtualStick>("showVirtualStick"),
        F::Member<&GameSettings::tutoOnStartScreen>("tutoOnStartScreen"),
        F::Member<&GameSettings::disableTapToPlayText>("disableTapToPlayText"),
        F::Member<&GameSettings::forceFpsCamera>("forceFpsCamera"),
        F::Member<&GameSettings::msaa>("msaa"),
    });
    return table;
}

}  // namespace Vorrel
