#pragma once
// HumanoidePlayer: the walking demo character, steered like a joystick. A finger goes down
// anywhere (the joystick origin); the character turns towards the direction from the origin to
// the finger (screen right = world +x, screen up = world +z, whatever the camera) and walks
// forward on its character mover. Bumping into an object whose name contains "Enemy" loses the
// game; entering a trigger tagged "Finish" wins it. With the HUD's `forceFpsCamera` set it is
// steered by the twin sticks instead (left stick moves, right stick turns).
//
// Lifecycle:
//   Awake (overridable; derived players call it first)
//           1. controller = the CharacterMover on this object
//           2. subscribes to the hub's OnGameEnd, OnGameStart
//           3. the first skinned mesh below draws in render queue 2001, through its own material
//              (the shared asset is left alone: other users keep their queue)
//   Start   subscribes the four touch handlers; makes itself GameCamera's target
//   Update  runs DoAction (none = idle; DoActionMove while walking)
//   OnDestroy removes the six subscriptions
//
// Ending: the first of CompleteLevel and Defeat (or a game end raised elsewhere) ends the game
// for this character; every later finish, enemy hit or a hit delivered a physics phase late is
// ignored, so a level ends once, won or lost, never both. Missing references (mover, skin, HUD,
// camera) are skipped with one error naming this object.

#include "demo/DemoHud.h"
#include "demo/HasSkin.h"
#include "engine/content/FieldTable.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace Vorrel::Demo {

class HumanoidePlayer : public engine::Component {
public:
    using Action = void (HumanoidePlayer::*)();
    /// The current mode, run once per frame; null = idle.
    Action DoAction = nullptr;

    engine::Ref<HasSkin> skin;
    /// The mover on this object (taken on creation); also what touches enemies and the finish.
    engine::Ref<engine::CharacterMover> controller;
    /// Share of the remaining turn covered per second; <= 0 turns at once.
    float rotationSpeed = 1.0f;
    /// World units per second at full stick.
    float maxSpeed = 3.0f;
    /// Finger travel (normalised units) that gives full speed; must be > 0 (else ratio 1).
    float joystickDistance = 0.04f;
    bool hasStickProportionalSpeed = false;
    glm::vec2 inputStartPos{0.0f};
    glm::vec2 inputDragPos{0.0f};
    /// Wanted heading on the ground (x, 0, z).
    glm::vec3 direction{0.0f};
    float curSpeed = 0.0f;
    /// A finger is down.
    bool isMoving = false;
    bool isDefeated = false;
    /// The game ended for this character (won, lost, or ended by another part).
    bool isEnded = false;
    std::string animIsWalking = "isWalking";

    virtual void SetModeMove() { DoAction = &HumanoidePlayer::DoActionMove; }
    virtual void SetModeVoid() { DoAction = nullptr; }
    /// One frame of walking: third-person turns towards `direction` and walks forward;
    /// first-person moves and turns with the twin sticks.
    virtual void DoActionMove();
    /// Sets the speed (stick ratio, or decay while no finger is down) and moves the mover by
    /// `movementDirection` x speed for this frame.
    virtual void Move(const glm::vec3& movementDirection);
    /// Turns towards the ground direction (x, 0, z) by frame time x rotationSpeed of the way.
    void RotateTo(const glm::vec3& directionToRotate);
    /// Finger distance from the origin over joystickDistance, in 0..1.
    float GetJoystickDistanceRatio();
    virtual void CompleteLevel();
    virtual void Defeat();

    virtual void Controller_OnTouchEnter(glm::vec2 p);
    virtual void Controller_OnTouchDrag(glm::vec2 p);
    virtual void Controller_OnTouchRelease(glm::vec2 p);
    virtual void Controller_OnStartPosChanged(glm::vec2 p);
    virtual void GameManager_OnGameStart();
    virtual void GameManager_OnGameEnd(bool victory);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    /// The skin's animator, or null (reported once).
    engine::Animator* SkinAnimator();
    bool FirstPerson() const { return hud_.ForceFpsCamera(); }
    void ReportOnce(bool& flag, const std::string& problem, bool warning = false);
    void TraceEnd(const char* what) const;

    DemoHud hud_;

private:
    bool reportedMover_ = false;
    bool reportedSkin_ = false;
    bool reportedDistance_ = false;
};

}  // namespace Vorrel::Demo
