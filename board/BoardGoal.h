#pragma once
// BoardGoal: how a board level is won. The share of the board's bubbles popped so far (by the
// player and by the fills its loops start) feeds the progress bar; once it reaches
// `requiredShare` the level is complete, through the board player so the game ends once.
//
// Lifecycle: Update, while the game runs, reads the board's pop count (kept by the board, so a
// frame costs the same on any board size) and sends the progress; after the end it does nothing.

#include "demo/DemoHud.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class BubblesManager;

class BoardGoal : public engine::Component {
public:
    /// The board to watch; empty = BubblesManager.Instance.
    engine::Ref<BubblesManager> board;
    /// Share of the board (0..1] that wins the level.
    float requiredShare = 0.7f;

    /// Popped share of the board in 0..1 (0 for an empty board).
    float PoppedShare() const;

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GameManager_OnGameStart() { running_ = true; }
    void GameManager_OnGameEnd(bool) { running_ = false; }
    BubblesManager* Board() const;

    Vorrel::Demo::DemoHud hud_;
    bool running_ = false;
};
