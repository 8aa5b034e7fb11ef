/*
 * Polls the board's pop count while the game runs, shows it as progress and finishes the level at
 * the goal. The game start and end events switch the polling on and off through running_, so
 * Update does nothing before a start event.
 */
#include "board/BoardGoal.h"

#include "board/BliskPlayer.h"
#include "board/BubblesManager.h"
#include "core/GameManager.h"
#include "services/HapticManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

const engine::FieldTable& BoardGoal::Fields() {
    using F = engine::FieldsOf<BoardGoal>;
    static const engine::FieldTable table = F::Table({
        F::Member<&BoardGoal::board>("board"),
        F::Member<&BoardGoal::requiredShare>("requiredShare"),
    });
    return table;
}

void BoardGoal::Start() {
    Vorrel::GameManager::OnGameStart.Add(this, &BoardGoal::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Add(this, &BoardGoal::GameManager_OnGameEnd);
    // Written as a negated range test so that NaN is rejected too; Update divides by this value,
    // so zero must not get through.
    if (!(requiredShare > 0.0f && requiredShare <= 1.0f)) {
        engine::Log::Warning("object \"" + gameObject().name + "\": BoardGoal.requiredShare must be in (0, 1]; the whole board is needed");
        requiredShare = 1.0f;
    }
}

void BoardGoal::OnDestroy() {
    Vorrel::GameManager::OnGameStart.Remove(this, &BoardGoal::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Remove(this, &BoardGoal::GameManager_OnGameEnd);
}

BubblesManager* BoardGoal::Board() const {
    if (BubblesManager* b = board.Get()) return b;
    return BubblesManager::Instance.Get();
}

float BoardGoal::PoppedShare() const {
    const BubblesManager* b = Board();
    if (!b || b->bubbleCount() == 0) return 0.0f;
    return float(b->poppedCount()) / float(b->bubbleCount());
}

void BoardGoal::Update() {
    if (!running_) return;
    const float share = PoppedShare();
    // Progress is measured against the goal, not the whole board: with 0.7 required, 140 of 400
    // popped is a share of 0.35 and a bar at 0.5.
    hud_.SetProgression(*this, std::min(1.0f, share / requiredShare));
    if (share < requiredShare) return;
    // Cleared before the win is announced, so the next frame cannot complete the level again.
    running_ = false;
    if (Vorrel::BliskPlayer* player = Vorrel::BliskPlayer::Instance.Get(); player && player->isActiveAndEnabled())
        player->CompleteLevel();
    else if (Vorrel::GameManager* hub = Vorrel::GameManager::Instance.Get()) {
        Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Success);
        hub->EndGame(true);
    }
}
