/*
 * Turns a won game and direct calls into analytics events, all behind one gate on the saved level.
 * The level name and score are read from the live save record, so the win handler must run while
 * that record still names the level just won.
 */
#include "services/AnalyticsManager.h"

#include "core/GameManager.h"
#include "core/SaveManager.h"

namespace Vorrel::Analytics {

int AnalyticsManager::maxLevelsToSendEvents = 30;

void AnalyticsManager::ListenToHub() {
    GameManager::OnGameEnd.Remove(&AnalyticsManager::GameManager_OnGameEnd);
    GameManager::OnGameEnd.Add(&AnalyticsManager::GameManager_OnGameEnd);
}

void AnalyticsManager::GameManager_OnGameEnd(bool victory) {
    if (victory) LevelProgressionEvent(ProgressionStatus::Complete);
}

bool AnalyticsManager::GateOpen() {
    // With the limit at 30, level 30 still sends and level 31 does not. The null check also covers
    // LevelProgressionEvent, which dereferences the record right after this gate.
    return SaveManager::saveContainer && SaveManager::saveContainer->progression.level <= maxLevelsToSendEvents;
}

void AnalyticsManager::LevelProgressionEvent(ProgressionStatus _status) {
    if (!GateOpen()) return;
    SaveContainer::Progression& p = SaveManager::saveContainer->progression;
    if (_status == ProgressionStatus::Start) p.levelDuration = 0.0f;
    const std::string name = "Level" + std::to_string(p.level);
    // The cast drops the fraction: 42.9 seconds is sent as 42.
    AnalyticsSdk::Instance().ProgressionEvent(_status, name, int(p.levelDuration));
    if (_status == ProgressionStatus::Complete) p.levelDuration = 0.0f;
}

void AnalyticsManager::NewProgressionEvent(ProgressionStatus _status, const std::string& _message) {
    if (GateOpen()) AnalyticsSdk::Instance().ProgressionEvent(_status, _message);
}

void AnalyticsManager::NewDesignEvent(const std::string& _message) {
    if (GateOpen()) AnalyticsSdk::Instance().DesignEvent(_message);
}

}  // namespace Vorrel::Analytics
