/*
 * Plays the object's particle system when the game-end event reports an outcome whose flag is set,
 * and silences it on the reset event. Awake and OnDestroy pair each Add with a Remove, so neither
 * event is left holding a handler to a destroyed component.
 */
#include "services/EndGameParticles.h"

#include "core/GameManager.h"

namespace Vorrel {

const engine::FieldTable& EndGameParticles::Fields() {
    using F = engine::FieldsOf<EndGameParticles>;
    static const engine::FieldTable table = F::Table({
        F::Member<&EndGameParticles::startOnVictory>("startOnVictory"),
        F::Member<&EndGameParticles::startOnLose>("startOnLose"),
    });
    return table;
}

void EndGameParticles::Awake() {
    GameManager::OnGameReset.Add(this, &EndGameParticles::GameManager_OnGameReset);
    GameManager::OnGameEnd.Add(this, &EndGameParticles::GameManager_OnGameEnd);
    particles = GetComponent<engine::ParticleSystem>();
    if (particles) particles->Stop();
}

void EndGameParticles::OnDestroy() {
    GameManager::OnGameReset.Remove(this, &EndGameParticles::GameManager_OnGameReset);
    GameManager::OnGameEnd.Remove(this, &EndGameParticles::GameManager_OnGameEnd);
}

void EndGameParticles::GameManager_OnGameEnd(bool isVictory) {
    if (!particles) return;
    // The outcome picks which flag is read: with the defaults, a victory reads startOnVictory
    // (true) and plays, a loss reads startOnLose (false) and stays silent.
    if (isVictory ? startOnVictory : startOnLose) particles->Play();
}

void EndGameParticles::GameManager_OnGameReset(bool /*isVictory*/) {
    if (!particles) return;
    particles->Stop();
    particles->Clear();
}

}  // namespace Vorrel
