#pragma once
// EndGameParticles: sits on a particle emitter (confetti, fireworks) and plays it when a game
// ends with the configured outcome; a reset stops and empties it in the same frame, so nothing
// of the last celebration stays on screen behind the next level.
//
// Lifecycle:
//   Awake      subscribes the reset handler, then the end handler; takes the emitter on its own
//              object and stops it (an emitter set to play on awake stays silent until the end).
//   OnDestroy  removes both subscriptions.

#include "engine/content/FieldTable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Vorrel {

class EndGameParticles : public engine::Component {
public:
    bool startOnVictory = true;
    bool startOnLose = false;
    /// The emitter on the same object, found on creation.
    engine::Ref<engine::ParticleSystem> particles;

    void GameManager_OnGameEnd(bool isVictory);
    void GameManager_OnGameReset(bool isVictory);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Kept for content that carries it; it does nothing.
class PEDestoryTimed : public engine::Component {};

}  // namespace Vorrel
