#pragma once
// The start-up of the outside services, and the ad operations (which do nothing in this game).

namespace Vorrel::SDKs {

class Manager {
public:
    /// Wires the SDK hooks into the boot: Initialize runs on the loader's OnLoadGameScene, and
    /// the loader asks CallCrossPromoSuccesfully. Idempotent (the composition root calls it
    /// whenever it registers the game).
    static void ListenToBoot();
    /// Starts the analytics service, which from then on listens to the hub (once a boot).
    static void Initialize();
    static void InitializeAnalytics();
    static void InitializeSocial() {}
    static void InitializeAttribution() {}
    /// Whether a cross-promotion was shown; this game shows none.
    static bool CallCrossPromoSuccesfully() { return false; }
};

}  // namespace Vorrel::SDKs

namespace Vorrel::Monetization {

class MonetizationManager {
public:
    static void Initialize() {}
    static void ShowInterstitialAd() {}
    static void ShowRewardedAd() {}
    static void ShowBannerAd(bool /*isActive*/) {}
};

}  // namespace Vorrel::Monetization
