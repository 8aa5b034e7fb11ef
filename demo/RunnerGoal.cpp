/*
 * Finishes the run of the Character found by searching up the parents of an entering collider;
 * other objects are ignored.
 */
#include "demo/RunnerGoal.h"

#include "demo/Character.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

const engine::FieldTable& RunnerGoal::Fields() {
    static const engine::FieldTable table = engine::FieldsOf<RunnerGoal>::Table({});
    return table;
}

void RunnerGoal::OnTriggerEnter(engine::Collider& other) {
    if (Character* runner = other.GetComponentInParent<Character>()) runner->FinishRun();
}
