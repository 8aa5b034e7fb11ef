/*
 * Turns touch input into walking and settles how the level ends for this character. The touch
 * handlers record the finger's origin and position, the heading and whether a finger is down. The
 * action that Update runs reads that state, turns the character and hands a velocity to its mover.
 * Walking begins when the game start event sets that action, and the game end event clears it.
 * Defeat and CompleteLevel share one ended flag, so the first to run switches the mover off and
 * reports the result, and the other then does nothing.
 */
#include "demo/HumanoidePlayer.h"

#include "core/Controller.h"
#include "core/GameManager.h"
#include "services/HapticManager.h"
#include "demo/GameCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/platform/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Vorrel::Demo {

namespace {

constexpr int kCharacterRenderQueue = 2001;
constexpr float kReleaseDecay = 10.0f;     // share of the speed lost per second with no finger
constexpr float kTwinStickTurnRate = 120.0f;  // degrees per second at full right stick

/// The rotation whose forward is `forward` (non-zero) and whose up leans towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // Builds the axes as columns right, up, forward, so local +z ends up on `forward`. For forward
    // (1, 0, 0) and up (0, 1, 0), right is (0, 0, -1) and the recomputed up is (0, 1, 0).
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With `up` parallel to `f` the cross product vanishes and normalising it would give NaN, so
    // the world z axis stands in for `up`.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

const engine::FieldTable& HumanoidePlayer::Fields() {
    using F = engine::FieldsOf<HumanoidePlayer>;
    static const engine::FieldTable table = F::Table({
        F::Member<&HumanoidePlayer::skin>("skin"),
        F::Member<&HumanoidePlayer::rotationSpeed>("rotationSpeed"),
        F::Member<&HumanoidePlayer::maxSpeed>("maxSpeed"),
        F::Member<&HumanoidePlayer::joystickDistance>("joystickDistance"),
        F::Member<&HumanoidePlayer::hasStickProportionalSpeed>("hasStickProportionalSpeed"),
        F::Member<&HumanoidePlayer::animIsWalking>("animIsWalking"),
    });
    return table;
}

// ---- lifecycle ------------------------------------------------------------------------------

void HumanoidePlayer::Awake() {
    controller = GetComponent<engine::CharacterMover>();
    if (!controller) ReportOnce(reportedMover_, "HumanoidePlayer has no CharacterMover on its object; it cannot walk");
    GameManager::OnGameEnd.Add(this, &HumanoidePlayer::GameManager_OnGameEnd);
    GameManager::OnGameStart.Add(this, &HumanoidePlayer::GameManager_OnGameStart);
    // Drawn just after the level's opaque geometry. The change goes to the character's own copy
    // of the material: the asset is shared, and every other user would move queue with it.
    if (auto* skinned = GetComponentInChildren<engine::SkinnedMeshRenderer>())
        skinned->material(0).renderQueue = kCharacterRenderQueue;
}

void HumanoidePlayer::Start() {
    Controller::OnTouchEnter.Add(this, &HumanoidePlayer::Controller_OnTouchEnter);
    Controller::OnTouchDrag.Add(this, &HumanoidePlayer::Controller_OnTouchDrag);
    Controller::OnTouchRelease.Add(this, &HumanoidePlayer::Controller_OnTouchRelease);
    Controller::OnStartPosChanged.Add(this, &HumanoidePlayer::Controller_OnStartPosChanged);
    // Looked up here and not in Awake, because the camera publishes its Instance in its own Awake.
    if (GameCamera* cam = GameCamera::Instance.Get())
        cam->target = &transform();
    else
        engine::Log::Error("object \"" + gameObject().name +
                           "\": HumanoidePlayer found no GameCamera to follow it; the view does not follow the character");
}

// Mirrors the subscriptions made in Awake and Start. A handler added there needs its removal here,
// or the event keeps a pointer to a destroyed object.
void HumanoidePlayer::OnDestroy() {
    Controller::OnTouchEnter.Remove(this, &HumanoidePlayer::Controller_OnTouchEnter);
    Controller::OnTouchDrag.Remove(this, &HumanoidePlayer::Controller_OnTouchDrag);
    Controller::OnTouchRelease.Remove(this, &HumanoidePlayer::Controller_OnTouchRelease);
    Controller::OnStartPosChanged.Remove(this, &HumanoidePlayer::Controller_OnStartPosChanged);
    GameManager::OnGameEnd.Remove(this, &HumanoidePlayer::GameManager_OnGameEnd);
    GameManager::OnGameStart.Remove(this, &HumanoidePlayer::GameManager_OnGameStart);
}

void HumanoidePlayer::Update() {
    // The member pointer still dispatches virtually, so a derived class that overrides
    // DoActionMove gets its own version run.
    if (DoAction) (this->*DoAction)();
}

void HumanoidePlayer::GameManager_OnGameStart() { SetModeMove(); }

void HumanoidePlayer::GameManager_OnGameEnd(bool /*victory*/) {
    // Stops where it stands: no further walking, not even the slowing down.
    DoAction = nullptr;
    // Makes later calls of Defeat and CompleteLevel return at once.
    isEnded = true;
}

// ---- touches --------------------------------------------------------------------------------

void HumanoidePlayer::Controller_OnTouchEnter(glm::vec2 p) {
    // Origin and finger start equal, so with stick-proportional speed a touch without a drag gives
    // ratio 0. `direction` keeps the heading of the previous touch until the first drag.
    inputStartPos = p;
    inputDragPos = p;
    if (engine::Animator* a = SkinAnimator()) a->SetBool(animIsWalking, true);
    isMoving = true;
    hud_.ActiveVirtualStick(*this, p);
}

void HumanoidePlayer::Controller_OnTouchDrag(glm::vec2 p) {
    const glm::vec2 d = p - inputStartPos;
    const float length = glm::length(d);
    // Only the direction of the drag sets the heading; its length matters in
    // GetJoystickDistanceRatio. From origin (0.5, 0.5) to (0.53, 0.54) the length is 0.05 and the
    // heading (0.6, 0, 0.8). A finger back on the origin gives zero, which avoids the division and
    // leaves the old heading in place.
    const glm::vec2 u = length > 0.00001f ? d / length : glm::vec2(0.0f);
    inputDragPos = p;
    if (u != glm::vec2(0.0f)) {
        direction.x = u.x;  // screen right -> world +x
        direction.z = u.y;  // screen up -> world +z
    }
    hud_.MoveVirtualStick(*this, p);
}

void HumanoidePlayer::Controller_OnStartPosChanged(glm::vec2 p) {
    // The new origin changes the distance ratio at once, while the heading waits for the next drag
    // event.
    inputStartPos = p;
    hud_.ActiveVirtualStick(*this, p);
}

void HumanoidePlayer::Controller_OnTouchRelease(glm::vec2 /*p*/) {
    if (engine::Animator* a = SkinAnimator()) a->SetBool(animIsWalking, false);
    // Speed and heading are left alone: Move lets the speed fade over the next frames, so the
    // character glides to a stop.
    isMoving = false;
    hud_.InactiveVirtualStick(*this);
}

// ---- walking --------------------------------------------------------------------------------

void HumanoidePlayer::DoActionMove() {
    engine::Transform& t = transform();
    if (!FirstPerson()) {
        // Turning comes first, so this frame's step already follows the new forward. With a low
        // rotationSpeed the character walks a curve towards the wanted heading.
        RotateTo(direction);
        Move(t.forward());
        return;
    }
    const glm::vec2 l = hud_.LeftStick(*this);
    const glm::vec2 r = hud_.RightStick(*this);
    // The stick's deflection scales the vector itself: with a finger down, stick (0, 0.5) and
    // maxSpeed 3 give 1.5 units per second forward. The turn below therefore affects the next
    // frame's step.
    Move(t.forward() * l.y + t.right() * l.x);
    t.Rotate({0.0f, r.x * engine::Time::Get().deltaTime() * kTwinStickTurnRate, 0.0f});
}

void HumanoidePlayer::Move(const glm::vec3& movementDirection) {
    const float dt = engine::Time::Get().deltaTime();
    if (isMoving) {
        // First person skips the ratio because the left stick has already scaled
        // `movementDirection`; applying both would slow the character twice.
        const bool proportional = hasStickProportionalSpeed && !FirstPerson();
        curSpeed = proportional ? maxSpeed * GetJoystickDistanceRatio() : maxSpeed;
        if (engine::Animator* a = SkinAnimator()) a->SetFloat("walkingSpeed", maxSpeed > 0.0f ? curSpeed / maxSpeed : 0.0f);
    } else {
        // Takes a share of the remaining speed each frame: at 0.02 s that is 20%, so 3 becomes
        // 2.4, then 1.92. The clamp makes a frame of 0.1 s or longer stop at zero instead of
        // swinging into reverse.
        curSpeed += (0.0f - curSpeed) * std::clamp(dt * kReleaseDecay, 0.0f, 1.0f);
    }
    if (engine::CharacterMover* m = controller.Get()) m->SimpleMove(movementDirection * curSpeed);
}

void HumanoidePlayer::RotateTo(const glm::vec3& directionToRotate) {
    // Dropping y keeps the turn on the ground plane.
    const glm::vec3 f(directionToRotate.x, 0.0f, directionToRotate.z);
    // With no heading yet there is nothing to face: the character keeps its rotation.
    if (glm::dot(f, f) <= 0.0f) return;
    engine::Transform& t = transform();
    const glm::quat look = LookRotation(f, t.up());
    if (rotationSpeed <= 0.0f) {
        t.SetRotation(look);
        return;
    }
    // A share of the remaining turn, so the turn slows as it nears the heading: speed 10 at 0.02 s
    // covers a fifth per frame. The clamp keeps a long frame from turning past the target.
    const float k = std::clamp(engine::Time::Get().deltaTime() * rotationSpeed, 0.0f, 1.0f);
    t.SetRotation(glm::slerp(t.rotation(), look, k));
}

float HumanoidePlayer::GetJoystickDistanceRatio() {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(joystickDistance > 0.0f)) {
        ReportOnce(reportedDistance_, "HumanoidePlayer.joystickDistance must be greater than 0; every drag gives full speed",
                   true);
        return 1.0f;
    }
    // With joystickDistance 0.04, a finger 0.02 from the origin gives 0.5; anything beyond 0.04
    // stays at 1.
    return std::clamp(glm::distance(inputStartPos, inputDragPos) / joystickDistance, 0.0f, 1.0f);
}

// ---- enemies and finish ---------------------------------------------------------------------

void HumanoidePlayer::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // A case-sensitive substring match, so "Enemy_03" counts and "enemy" does not.
    if (hit.gameObject().name.find("Enemy") != std::string::npos) Defeat();
}

void HumanoidePlayer::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Finish")) CompleteLevel();
}

void HumanoidePlayer::Defeat() {
    if (isDefeated || isEnded) return;
    // Both flags are set before the hub is told, so an end event or another hit arriving during
    // that call finds the character already ended.
    isDefeated = true;
    isEnded = true;
    if (engine::CharacterMover* m = controller.Get()) m->SetEnabled(false);
    TraceEnd("defeat");
    Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Failure);
    if (GameManager* hub = GameManager::Instance.Get()) hub->EndGame(false);
}

void HumanoidePlayer::CompleteLevel() {
    if (isEnded) return;
    // Set before EndGame for the same reason as in Defeat; `isDefeated` stays false on a win.
    isEnded = true;
    if (engine::CharacterMover* m = controller.Get()) m->SetEnabled(false);
    TraceEnd("complete");
    Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Success);
    if (GameManager* hub = GameManager::Instance.Get()) hub->EndGame(true);
}

// ---- helpers --------------------------------------------------------------------------------

engine::Animator* HumanoidePlayer::SkinAnimator() {
    HasSkin* s = skin.Get();
    engine::Animator* a = s ? s->animator.Get() : nullptr;
    // Both messages share one flag, so only the first of the two problems is logged.
    if (!a) ReportOnce(reportedSkin_, s ? "HumanoidePlayer's skin has no animator; the walk is not animated"
                                        : "HumanoidePlayer has no skin; the walk is not animated");
    return a;
}

void HumanoidePlayer::ReportOnce(bool& flag, const std::string& problem, bool warning) {
    if (flag) return;
    flag = true;
    engine::Log::Write(warning ? engine::LogLevel::Warning : engine::LogLevel::Error,
                       "object \"" + gameObject().name + "\": " + problem);
}

// Records the ground position where the run ended; without a running Engine it does nothing.
void HumanoidePlayer::TraceEnd(const char* what) const {
    if (engine::Engine* e = engine::Engine::Instance) {
        const glm::vec3 p = transform().position();
        e->trace().Record("player", what, {{"x", p.x}, {"z", p.z}});
    }
}

}  // namespace Vorrel::Demo
