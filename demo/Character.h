#pragma once
// Character: the demo runner. Once the game starts it runs straight ahead along world +z at
// `speedForward` on its character mover, with a sideways speed (direction.x) that derived
// runners steer and that is kept within ±maxHorizontalValue. It carries a ragdoll (physics limbs
// that stay inert until it is knocked over) and an arrival step that stops it at the goal.
//
// Lifecycle:
//   Start   subscribes to OnGameEnd and OnGameStart; makes every ragdoll limb inert (collider
//           off, body kinematic, the limb's object on physics layer 13)
//   Update  runs DoAction (none = idle; DoActionMove while running)
//   OnDestroy removes the two subscriptions
// States: idle (construction, game end) -> running (game start) ; Arrived() disables the mover
// (running no longer moves it); SetRagdoll hands the limbs to physics.
//
// Level objects end a run through FinishRun (the goal: arrive, then win) and Crash (an
// obstacle: ragdoll, then lose). The first end wins; later ones are ignored, so a goal and an
// obstacle met in the same physics step end the game once.

#include "engine/content/FieldTable.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

class Character : public engine::Component {
public:
    /// One limb of the ragdoll.
    struct RagdollPart {
        engine::Ref<engine::Body> rigidbody;
        engine::Ref<engine::Collider> collider;
        static const engine::FieldTable& Fields();
    };
    /// Physics layer of the inert limbs (so level masks can leave them out).
    static constexpr int kRagdollLayer = 13;

    bool isMoving = false;
    engine::Ref<engine::CharacterMover> controller;
    engine::Ref<engine::Animator> animator;
    /// Limit of the sideways speed either way, world units per second.
    float maxHorizontalValue = 0.8f;
    /// World units per second along +z.
    float speedForward = 10.0f;
    std::vector<RagdollPart> ragdollParts;
    using Action = void (Character::*)();
    Action DoAction = nullptr;
    /// x = sideways speed, z = 1 while running (scaled by speedForward).
    glm::vec3 direction{0.0f};
    /// A finger is down.
    bool input = false;
    bool isArrived = false;
    /// A goal or an obstacle (or a game end raised elsewhere) ended the run.
    bool isEnded = false;
    std::string animIsWalking = "isWalking";

    /// Animator off, every limb's collider on and its body dynamic. `explosionPos` is not used.
    virtual void SetRagdoll(const glm::vec3& explosionPos);
    virtual void GameManager_OnGameStart() { SetModeMove(); }
    virtual void GameManager_OnGameEnd(bool _success);
    virtual void SetModeMove();
    virtual void SetModeVoid();
    virtual void DoActionMove() { Move(); }
    virtual void Move() {}
    /// Stops at the goal once: mover off, walking bool false (a `player arrived` trace line).
    virtual void Arrived();

    /// The goal reached: Arrived(), then the game is won. Ignored once the run has ended.
    void FinishRun();
    /// An obstacle hit at `point`: ragdoll, then the game is lost. Ignored once the run has ended.
    void Crash(const glm::vec3& point);

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
