/*
 * Crashes the Character found by searching up the parents of an entering collider, passing this
 * object's own position; other objects are ignored.
 */
#include "demo/RunnerObstacle.h"

#include "demo/Character.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

const engine::FieldTable& RunnerObstacle::Fields() {
    static const engine::FieldTable table = engine::FieldsOf<RunnerObstacle>::Table({});
    return table;
}

void RunnerObstacle::OnTriggerEnter(engine::Collider& other) {
    if (Character* runner = other.GetComponentInParent<Character>()) runner->Crash(transform().position());
}
