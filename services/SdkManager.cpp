/*
 * Forwards start-up to whichever analytics backend Instance() returns at that moment.
 */
#include "services/SdkManager.h"

#include "services/AnalyticsSdk.h"

namespace Vorrel::SDKs {

void Manager::Initialize() { InitializeAnalytics(); }

void Manager::InitializeAnalytics() { Analytics::AnalyticsSdk::Instance().Initialize(); }

}  // namespace Vorrel::SDKs
