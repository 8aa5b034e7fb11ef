#pragma once
// TunnixArrival: the finish of a maze. On a won game it glides the current rig to
// `cameraTarget` over 2 s of real time and plays the confetti; a lost one leaves the camera on the
// dead end. Subscribed to the game end from
// before the first frame until destroyed.

#include "engine/content/FieldTable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TunnixArrival : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraTarget;
    engine::Ref<engine::ParticleSystem> confettiParticle;

    void GameManager_OnGameEnd(bool victory);

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void OnDestroy() override;
};
