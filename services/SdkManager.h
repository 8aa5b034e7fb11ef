#pragma once
// The start-up of the outside services, and the ad operations (which do nothing in this game).

namespace Vorrel::SDKs {

class Manager {
public:
    /// Starts the analytics service; the loader calls it once at boot.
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
