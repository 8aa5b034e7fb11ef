/*
 * Celebrates a won game: Start subscribes the handler, which moves the camera and plays the
 * confetti, and OnDestroy unsubscribes it.
 */
#include "maze/TunnixArrival.h"

#include "cameras/CameraManager.h"
#include "core/GameManager.h"
#include "engine/scene/GameObject.h"

const engine::FieldTable& TunnixArrival::Fields() {
    using F = engine::FieldsOf<TunnixArrival>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixArrival::cameraTarget>("cameraTarget"),
        F::Member<&TunnixArrival::confettiParticle>("confettiParticle"),
    });
    return table;
}

void TunnixArrival::Start() { Vorrel::GameManager::OnGameEnd.Add(this, &TunnixArrival::GameManager_OnGameEnd); }

void TunnixArrival::OnDestroy() {
    // Must name the same object and method as Start, or the subscription would not be matched.
    Vorrel::GameManager::OnGameEnd.Remove(this, &TunnixArrival::GameManager_OnGameEnd);
}

void TunnixArrival::GameManager_OnGameEnd(bool victory) {
    // A maze is lost in a dead end: the camera stays on it and nothing celebrates.
    if (!victory) return;
    Vorrel::CameraController* rig = Vorrel::CameraManager::CurrentCameraController.Get();
    // The glide needs both a current rig and a target; lacking either skips only the camera, and
    // the confetti still plays.
    if (engine::Transform* pose = cameraTarget.Get(); rig && pose) {
        rig->MoveCamera(pose->position(), true, 2.0f, true, true);
        rig->RotateCamera(pose->rotation(), true, 2.0f, true, true);
    }
    if (engine::ParticleSystem* confetti = confettiParticle.Get()) confetti->Play();
}
