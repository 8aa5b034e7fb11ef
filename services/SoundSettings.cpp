/*
 * Exposes the effect list to content; its order is the order in which Play visits entries.
 */
#include "services/SoundSettings.h"

namespace Vorrel {

const engine::FieldTable& SoundSettings::Fields() {
    using F = engine::FieldsOf<SoundSettings>;
    static const engine::FieldTable table = F::Table({F::Member<&SoundSettings::Li_SoundEffects>("Li_SoundEffects")});
    return table;
}

}  // namespace Vorrel
