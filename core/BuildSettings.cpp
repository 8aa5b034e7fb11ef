#include "core/BuildSettings.h"

namespace Vorrel {

const engine::FieldTable& BuildSettings::Fields() {
    using F = engine::FieldsOf<BuildSettings>;
    static const engine::FieldTable table = F::Table({
        F::Member<&BuildSettings::gameIcon>("gameIcon"),
        F::Member<&BuildSettings::gameName>("gameName"),
        F::Member<&BuildSettings::companyName>("companyName"),
        F::Member<&BuildSettings::bundleID>("bundleID"),
        F::Member<&BuildSettings::gameVersion>("gameVersion"),
        F::Member<&BuildSettings::targetFPS>("targetFPS"),
    });
    return table;
}

}  // namespace Vorrel
