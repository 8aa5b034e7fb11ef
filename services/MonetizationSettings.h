#pragma once
// MonetizationSettings: the publishing identifiers of the outside ad, mediation and attribution
// services (a settings asset, content/settings/MonetizationSettings.json). They belong to one
// publishing set-up, so they live in content rather than code, and nothing logs or traces them.

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"

#include <string>

namespace Vorrel::Monetization {

class MonetizationSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kAssetPath = "settings/MonetizationSettings.json";

    std::string mediationSdkKey;       // 86 characters: letters, digits, '-' and '_'
    std::string interstitialAdUnitId;  // 16 lower-case hexadecimal digits
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string attributionIdentifier;  // 32 upper-case letters and digits

    /// The project's asset, loaded on first use; null (with the load error logged) when missing.
    static const MonetizationSettings* Current();
    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel::Monetization
