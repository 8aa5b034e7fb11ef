/*
 * Fetches the settings asset through the engine's asset cache and ties its members to their names
 * in content.
 */
#include "services/MonetizationSettings.h"

#include "engine/content/AssetCache.h"

namespace Vorrel::Monetization {

const MonetizationSettings* MonetizationSettings::Current() {
    engine::Engine* e = engine::Engine::Instance;
    // The result is also null while no engine exists, so a caller must check it before reading a
    // field.
    return e ? e->Module<engine::AssetCache>().Get<MonetizationSettings>(kAssetPath) : nullptr;
}

const engine::FieldTable& MonetizationSettings::Fields() {
    using F = engine::FieldsOf<MonetizationSettings>;
    // The quoted names are what content uses, so renaming one cuts existing assets off from that
    // member.
    static const engine::FieldTable table = F::Table({
        F::Member<&MonetizationSettings::mediationSdkKey>("mediationSdkKey"),
        F::Member<&MonetizationSettings::interstitialAdUnitId>("interstitialAdUnitId"),
        F::Member<&MonetizationSettings::rewardedAdUnitId>("rewardedAdUnitId"),
        F::Member<&MonetizationSettings::bannerAdUnitId>("bannerAdUnitId"),
        F::Member<&MonetizationSettings::attributionIdentifier>("attributionIdentifier"),
    });
    return table;
}

}  // namespace Vorrel::Monetization
