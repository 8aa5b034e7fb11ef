#pragma once
// RunnerObstacle: a trigger volume on a runner's track. A runner (Character) whose collider
// enters it falls as a ragdoll and loses the game (Character::Crash at the obstacle's position).

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

class RunnerObstacle : public engine::Component {
public:
    static const engine::FieldTable& Fields();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
