/*
 * Drives a runner from game start to a win or a loss. The start and end events switch a member
 * function pointer that Update calls each frame, so idle is simply a null pointer. Start must run
 * first, since it hooks up those events and puts the limbs to rest. FinishRun and Crash share the
 * isEnded flag with the game-end handler, and whichever sets it first shuts out the other two
 * routes to EndGame.
 */
#include "demo/Character.h"

#include "core/GameManager.h"
#include "services/HapticManager.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using Vorrel::GameManager;

const engine::FieldTable& Character::RagdollPart::Fields() {
    using F = engine::FieldsOf<RagdollPart>;
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const engine::FieldTable table = F::Table({
        F::Member<&RagdollPart::rigidbody>("rigidbody"),
        F::Member<&RagdollPart::collider>("collider"),
    });
    return table;
}

const engine::FieldTable& Character::Fields() {
    using F = engine::FieldsOf<Character>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Character::controller>("controller"),
        F::Member<&Character::animator>("animator"),
        F::Member<&Character::maxHorizontalValue>("maxHorizontalValue"),
        F::Member<&Character::speedForward>("speedForward"),
        F::Member<&Character::ragdollParts>("ragdollParts"),
        F::Member<&Character::animIsWalking>("animIsWalking"),
    });
    return table;
}

void Character::Start() {
    // A missing mover is only logged: the subscriptions below still happen, and later uses check
    // the reference for null.
    if (!controller)
        engine::Log::Error("object \"" + gameObject().name + "\": " + std::string(engine::ShortTypeName(type().name)) +
                           " has no controller (CharacterMover); it cannot run");
    GameManager::OnGameEnd.Add(this, &Character::GameManager_OnGameEnd);
    GameManager::OnGameStart.Add(this, &Character::GameManager_OnGameStart);
    for (RagdollPart& part : ragdollParts) {
        // Collider and body are checked separately, so a limb with just one of them is still
        // handled.
        if (engine::Collider* c = part.collider.Get()) c->SetEnabled(false);
        if (engine::Body* b = part.rigidbody.Get()) {
            b->SetIsKinematic(true);
            b->gameObject().SetLayer(kRagdollLayer);
        }
    }
}

void Character::Update() {
    // Calling through a null member pointer is undefined, hence the test. The call is virtual, so
    // a derived DoActionMove runs even though the base address was stored.
    if (DoAction) (this->*DoAction)();
}

void Character::OnDestroy() {
    // The pairs must match those added in Start, or the events would keep a pointer to a destroyed
    // object.
    GameManager::OnGameEnd.Remove(this, &Character::GameManager_OnGameEnd);
    GameManager::OnGameStart.Remove(this, &Character::GameManager_OnGameStart);
}

void Character::GameManager_OnGameEnd(bool /*_success*/) {
    SetModeVoid();
    isEnded = true;
}

void Character::SetModeMove() {
    isMoving = true;
    DoAction = &Character::DoActionMove;
}

void Character::SetModeVoid() {
    DoAction = nullptr;
    isMoving = false;
}

void Character::SetRagdoll(const glm::vec3& /*explosionPos*/) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    for (RagdollPart& part : ragdollParts) {
        if (engine::Collider* c = part.collider.Get()) c->SetEnabled(true);
        if (engine::Body* b = part.rigidbody.Get()) b->SetIsKinematic(false);
    }
}

void Character::Arrived() {
    // Has its own flag, apart from isEnded: if Arrived() already ran, FinishRun skips these steps
    // but still records the completion and wins the game.
    if (isArrived) return;
    isArrived = true;
    if (engine::CharacterMover* m = controller.Get()) m->SetEnabled(false);
    if (engine::Animator* a = animator.Get()) a->SetBool(animIsWalking, false);
    if (engine::Engine* e = engine::Engine::Instance) {
        const glm::vec3 p = transform().position();
        e->trace().Record("player", "arrived", {{"x", p.x}, {"z", p.z}});
    }
}

void Character::FinishRun() {
    if (isEnded) return;
    // Set before EndGame, so a goal or obstacle reported during that call returns at the guard
    // above. DoAction is not cleared here; SetModeVoid does that from the game-end handler.
    isEnded = true;
    Arrived();
    if (engine::Engine* e = engine::Engine::Instance) {
        const glm::vec3 p = transform().position();
        e->trace().Record("player", "complete", {{"x", p.x}, {"z", p.z}});
    }
    if (GameManager* hub = GameManager::Instance.Get()) hub->EndGame(true);
}

void Character::Crash(const glm::vec3& point) {
    if (isEnded) return;
    isEnded = true;
    // The mover goes off before the limbs turn dynamic, so it no longer drives the object while
    // physics moves them.
    if (engine::CharacterMover* m = controller.Get()) m->SetEnabled(false);
    SetRagdoll(point);
    if (engine::Engine* e = engine::Engine::Instance) {
        const glm::vec3 p = transform().position();
        e->trace().Record("player", "defeat", {{"x", p.x}, {"z", p.z}});
    }
    Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Failure);
    if (GameManager* hub = GameManager::Instance.Get()) hub->EndGame(false);
}
