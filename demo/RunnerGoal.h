#pragma once
// RunnerGoal: the finish line of a runner level, a trigger volume. The first runner (Character)
// whose collider enters it arrives and wins the game (Character::FinishRun).

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

class RunnerGoal : public engine::Component {
public:
    static const engine::FieldTable& Fields();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
