/*
 * Hooks the analytics start-up into the loader's game scene event.
 */
#include "services/SdkManager.h"

#include "core/Loader.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSdk.h"

namespace Vorrel::SDKs {

void Manager::ListenToBoot() {
    // Removing first keeps a repeated call from registering Initialize twice.
    Loader::OnLoadGameScene.Remove(&Manager::Initialize);
    Loader::OnLoadGameScene.Add(&Manager::Initialize);
    Loader::crossPromoShown = &Manager::CallCrossPromoSuccesfully;
}

void Manager::Initialize() { InitializeAnalytics(); }

void Manager::InitializeAnalytics() {
    // The backend starts before the subscription that feeds it game-end events.
    Analytics::AnalyticsSdk::Instance().Initialize();
    Analytics::AnalyticsManager::ListenToHub();
}

}  // namespace Vorrel::SDKs
