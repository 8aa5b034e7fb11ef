#pragma once
// AnalyticsManager: the game's analytics events, sent only for the first `maxLevelsToSendEvents`
// levels of the player's progress.

#include "services/AnalyticsSdk.h"

#include <string>

namespace Vorrel::Analytics {

class AnalyticsManager {
public:
    static int maxLevelsToSendEvents;

    /// Subscribes GameManager_OnGameEnd to the hub's OnGameEnd, once however often it is
    /// called. The SDK start-up calls it before the game scenes load, so it runs ahead of the
    /// level manager's handler, which moves the saved level on.
    static void ListenToHub();
    /// On a victory, the level-complete event for the level just won.
    static void GameManager_OnGameEnd(bool victory);

    /// Level event "Level<N>" with the level duration in whole seconds as its score. A start
    /// resets the duration before sending, a completion after; a failure leaves it running.
    static void LevelProgressionEvent(ProgressionStatus _status);
    static void NewProgressionEvent(ProgressionStatus _status, const std::string& _message);
    static void NewDesignEvent(const std::string& _message);

private:
    static bool GateOpen();
};

}  // namespace Vorrel::Analytics
