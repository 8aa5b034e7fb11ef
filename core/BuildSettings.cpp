/*
 * Maps the build's identity fields to the names used for them in content, and reports a store link
 * that has the wrong form as a problem tied to its field.
 */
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
        F::Member<&BuildSettings::storePageLink>("storePageLink"),
    });
    return table;
}

void BuildSettings::CheckLoaded(std::vector<FieldProblem>& problems) const {
    if (storePageLink.empty() || storePageLink.starts_with("https://") || storePageLink.starts_with("http://")) return;
    problems.push_back({"storePageLink", "\"" + storePageLink +
                                             "\" is not a web link; the store page must start with https:// or http://"});
}

}  // namespace Vorrel
