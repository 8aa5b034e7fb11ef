/*
 * A drag or a key press becomes one straight slide: Swipe snaps it to an axis, WallAhead looks for
 * a wall that way, and the MovementOnTarget sequence carries the avatar there and decides between
 * arrival, dead end and the next swipe. onInputMovement is the lock between them, set by Swipe and
 * released on the sequence's last lines; drags and keys are ignored meanwhile. Update takes no
 * part in the movement: it compares positions between frames to drive the animation, the trail and
 * the rolling ball.
 */
#include "maze/TunnixPlayer.h"

#include "core/Controller.h"
#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"
#include "maze/MazeModel.h"
#include "maze/MazeTrace.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixWall.h"

#include <algorithm>
#include <cmath>

engine::Ref<TunnixPlayer> TunnixPlayer::Instance;

const engine::EnumTable& EnumNames(eAvatarType) {
    static const engine::EnumTable t{"eAvatarType", {{"Man", 0}, {"Ball", 1}, {"Finger", 2}}};
    return t;
}

const engine::FieldTable& TunnixPlayer::Fields() {
    using F = engine::FieldsOf<TunnixPlayer>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixPlayer::avatarType>("avatarType"),
        F::Member<&TunnixPlayer::manModel>("manModel"),
        F::Member<&TunnixPlayer::ballModel>("ballModel"),
        F::Member<&TunnixPlayer::fingerModel>("fingerModel"),
        F::Member<&TunnixPlayer::manAnimator>("manAnimator"),
        F::Member<&TunnixPlayer::ballAnimator>("ballAnimator"),
        F::Member<&TunnixPlayer::fingerAnimator>("fingerAnimator"),
        F::Member<&TunnixPlayer::speed>("speed"),
        F::Member<&TunnixPlayer::onTouchDragMinimumDistance>("onTouchDragMinimumDistance"),
        F::Member<&TunnixPlayer::walkingParticle>("walkingParticle"),
    });
    return table;
}

void TunnixPlayer::Awake() {
    Instance = this;
    Vorrel::GameManager::OnGameStart.Add(this, &TunnixPlayer::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Add(this, &TunnixPlayer::GameManager_OnGameEnd);
}

void TunnixPlayer::Start() {
    SubscribeTouches(true);
    SelectAvatar();
    // Without this the first Update would measure a jump from the field's initial value and could
    // take it for walking.
    lastPosition = transform().position();
}

void TunnixPlayer::OnDestroy() {
    // After a game end the touches have already been removed once, so this asks to remove handlers
    // that are no longer registered.
    SubscribeTouches(false);
    Vorrel::GameManager::OnGameStart.Remove(this, &TunnixPlayer::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Remove(this, &TunnixPlayer::GameManager_OnGameEnd);
}

void TunnixPlayer::SubscribeTouches(bool on) {
    using Vorrel::Controller;
    if (on) {
        Controller::OnTouchEnter.Add(this, &TunnixPlayer::Controller_OnTouchEnter);
        Controller::OnTouchDrag.Add(this, &TunnixPlayer::Controller_OnTouchDrag);
        Controller::OnTouchRelease.Add(this, &TunnixPlayer::Controller_OnTouchRelease);
    } else {
        Controller::OnTouchEnter.Remove(this, &TunnixPlayer::Controller_OnTouchEnter);
        Controller::OnTouchDrag.Remove(this, &TunnixPlayer::Controller_OnTouchDrag);
        Controller::OnTouchRelease.Remove(this, &TunnixPlayer::Controller_OnTouchRelease);
    }
}

engine::GameObject* TunnixPlayer::ChosenModel() {
    // The order here and in SelectAvatar must follow the enum's values: Man 0, Ball 1, Finger 2.
    engine::GameObject* models[3] = {manModel.Get(), ballModel.Get(), fingerModel.Get()};
    const int chosen = int(avatarType);
    return chosen >= 0 && chosen <= 2 ? models[chosen] : nullptr;
}

void TunnixPlayer::SelectAvatar() {
    engine::GameObject* models[3] = {manModel.Get(), ballModel.Get(), fingerModel.Get()};
    engine::Ref<engine::Animator> animators[3] = {manAnimator, ballAnimator, fingerAnimator};
    const int chosen = int(avatarType);
    if (chosen < 0 || chosen > 2) return;  // an unknown type leaves the models as authored
    for (int i = 0; i < 3; ++i)
        if (models[i]) models[i]->SetActive(i == chosen);
    animator = animators[chosen];
}

void TunnixPlayer::Controller_OnTouchEnter(glm::vec2 _pos) {
    // lastUpdateTouchPosition is the point the next drag is measured from. A touch that lands
    // during a slide does not move it.
    if (!onInputMovement) lastUpdateTouchPosition = _pos;
}

void TunnixPlayer::Controller_OnTouchRelease(glm::vec2 /*_pos*/) {}

void TunnixPlayer::GameManager_OnGameStart() {}

glm::vec3 TunnixPlayer::SwipeDirection(const glm::vec2& delta) {
    const float ax = std::fabs(delta.x), ay = std::fabs(delta.y);
    // The larger component wins and screen y becomes world z: a delta of (0.03, -0.08) gives (0,
    // 0, -1).
    if (ax > ay) return {delta.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    if (ax < ay) return {0.0f, 0.0f, delta.y > 0.0f ? 1.0f : -1.0f};
    // Equal components, a zero delta included, count as a swipe to +X.
    return {1.0f, 0.0f, 0.0f};
}

void TunnixPlayer::Controller_OnTouchDrag(glm::vec2 _pos) {
    // The anchor stays put during a slide, so the first drag event after the stop is measured from
    // where the finger was when the slide began, and movement made meanwhile counts.
    if (onInputMovement) return;
    const float d = glm::length(_pos - lastUpdateTouchPosition);
    // Scaling by the frame time makes the minimum a speed rather than a length: with a minimum of
    // 2 and a frame of 0.016 s, the finger must have moved more than 0.032. At rest the anchor
    // follows each event, so a slow drag does not add up to a swipe.
    if (d > onTouchDragMinimumDistance * engine::Time::Get().deltaTime()) Swipe(_pos);
    lastUpdateTouchPosition = _pos;
}

bool TunnixPlayer::SpeedUsable() {
    // MovementOnTarget advances by speed / D, so a zero or negative speed would never bring it to
    // its end and the swipes would stay locked.
    if (std::isfinite(speed) && speed > 0.0f) return true;
    if (!warnedSpeed_) {
        const TunnixLevel* level = TunnixLevel::Instance.Get();
        engine::Log::Error("level \"" + (level ? level->name() : gameObject().name) + "\": TunnixPlayer speed " +
                           std::to_string(speed) + " is not a positive number of units per second; swipes are refused");
    }
    warnedSpeed_ = true;
    return false;
}

// The wall the avatar would slide to along `direction`, or null: no wall that way, the wall
// already next to the avatar, or a collider on the walls' layer without a TunnixWall.
TunnixWall* TunnixPlayer::WallAhead() {
    const glm::vec3 origin = transform().position();
    std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(origin, direction, engine::Physics::kInfinity, 1u << kWallLayer);
    if (!hit || !hit->collider) return nullptr;
    // The distance runs to the hit object's position, not to the point where the ray struck its
    // surface, so kAtWallDistance has to be chosen with the wall's own depth in mind.
    if (glm::distance(origin, hit->transform().position()) <= kAtWallDistance) return nullptr;
    TunnixWall* wall = hit->collider->GetComponentInParent<TunnixWall>(true);
    if (!wall && !warnedWall_) {
        engine::Log::Error("object \"" + hit->collider->gameObject().name + "\" is on the walls' layer " +
                           std::to_string(kWallLayer) + " but has no TunnixWall; the avatar does not slide to it");
        warnedWall_ = true;
    }
    return wall;
}

void TunnixPlayer::Swipe(const glm::vec2& pos) {
    // WallAhead casts along this, so it is set before the checks, and a refused swipe leaves it
    // changed. Update uses it only in frames where the ball has moved.
    direction = SwipeDirection(pos - lastUpdateTouchPosition);
    if (!SpeedUsable()) return;
    TunnixWall* wall = WallAhead();
    if (!wall) return;
    onInputMovement = true;
    wallToGo = wall;
    popsThisSlide_ = 0;
    Vorrel::SoundManager::PlaySoundEffect("Swipe");
    const glm::vec3 w = wall->transform().position();
    // Along the slide the avatar stops kStopDistance short of the wall's position; across it, it
    // takes the wall's coordinate. A slide to +X towards a wall at x 6, z 3 ends at (6 -
    // kStopDistance, 0, 3), which keeps the avatar centred on the wall's row. The sequence reads
    // this target and wallToGo, so both are set before it starts.
    positionTarget = {w.x - direction.x * kStopDistance, 0.0f, w.z - direction.z * kStopDistance};
    // The ball does not turn to face its way; Update rolls its model instead.
    if (avatarType != eAvatarType::Ball) {
        engine::CancelTweens(transform());
        engine::TweenLookAt(transform(), positionTarget, 0.05f);
    }
    MazeTrace::Record("slide", [&] {
        const char* dir = direction.x > 0 ? "+X" : direction.x < 0 ? "-X" : direction.z > 0 ? "+Z" : "-Z";
        return nlohmann::json{{"dir", dir}, {"to", {positionTarget.x, positionTarget.z}}};
    });
    StartSequence(MovementOnTarget());
}

engine::Sequence TunnixPlayer::MovementOnTarget() {
    const glm::vec3 s = transform().position();
    const float D = glm::distance(s, positionTarget);
    // A slide of no length starts as finished, which also avoids the division by D below.
    float t = D > 0.0f ? 0.0f : 1.0f;
    // Arrived when t reaches 1, give or take the rounding of the summed steps (a slide of
    // D / speed seconds lasts that many frames, not one more).
    while (t < 1.0f - 1e-5f) {
        // t is the share of the way covered: with D 6, speed 12 and frames of 0.1 s it grows by
        // 0.2 and the slide takes five frames. Each position is worked out from the start point s,
        // so errors do not pile up in the position, and the clamp stops a long last frame from
        // overshooting.
        t += engine::Time::Get().deltaTime() * speed / D;
        transform().SetPosition(s + (positionTarget - s) * std::clamp(t, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    // The loop may leave t just under 1; the exact target is set before Trapped derives the cell
    // from the position.
    transform().SetPosition(positionTarget);
    const TunnixWall* wall = wallToGo.Get();
    const bool arrival = wall && wall->isArrival;
    MazeTrace::Record("stop", [&] { return nlohmann::json{{"arrival", arrival}}; });
    if (arrival) {
        Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Success);
        if (Vorrel::GameManager::Instance) Vorrel::GameManager::Instance->EndGame(true);
    } else if (!gameOver_) {
        Vorrel::SoundManager::PlaySoundEffect("Wall");
        Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::LightImpact);
    }
    MazeCell cell;
    TunnixLevel* level = TunnixLevel::Instance.Get();
    // Trapped comes last because it fills cell only when it returns true, and a win or a finished
    // game makes the lookup pointless.
    if (!arrival && !gameOver_ && level && level->Trapped(transform().position(), cell)) {
        // A dead end: no swipe wins from here. The swipes stay locked while the player sees the
        // avatar stop and sag, then the level is lost as any level is.
        MazeTrace::Record("stuck", [&] { return nlohmann::json{{"cell", {cell.col, cell.row}}}; });
        Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Failure);
        if (engine::GameObject* model = ChosenModel())
            engine::TweenScale(model->transform(), 0.8f, kStuckSeconds).ReturnToCurrent().WithEase(engine::Ease::OutElastic);
        co_await engine::WaitSeconds(kStuckSeconds);
        // The game may have ended during the wait, so gameOver_ is tested again.
        if (!gameOver_ && Vorrel::GameManager::Instance) Vorrel::GameManager::Instance->EndGame(false);
    }
    // Released only after the wait above; any earlier, a swipe could start a second sequence
    // moving the same transform.
    onInputMovement = false;
    wallToGo = nullptr;
}

// Numbers the pops of one slide 0, 1, 2 and so on; Swipe starts again from 0.
int TunnixPlayer::TakePopStep() { return popsThisSlide_++; }

std::optional<glm::vec2> TunnixPlayer::KeySwipe() {
    // A swipe's drag in normalised screen units: any length works, only the larger axis counts.
    using engine::Key;
    struct Binding {
        Key key;
        glm::vec2 drag;
    };
    static constexpr Binding kBindings[] = {
        {Key::Up, {0.0f, 0.1f}},   {Key::W, {0.0f, 0.1f}},   {Key::Down, {0.0f, -0.1f}}, {Key::S, {0.0f, -0.1f}},
        {Key::Left, {-0.1f, 0.0f}}, {Key::A, {-0.1f, 0.0f}}, {Key::Right, {0.1f, 0.0f}}, {Key::D, {0.1f, 0.0f}},
    };
    const engine::Input& input = engine::Input::Get();
    // When several keys go down in the same frame, the first in the table wins: Up and Left
    // together swipe up.
    for (const Binding& b : kBindings)
        if (input.GetKeyDown(b.key)) return b.drag;
    return std::nullopt;
}

void TunnixPlayer::ReadKeys() {
    // Keys take the touch path's own gate: only while the controller lets touches through (the
    // game runs) and the avatar is at rest, exactly when a drag would swipe.
    const Vorrel::Controller* controller = Vorrel::Controller::Instance.Get();
    if (!controller || !controller->isInputEnabled || onInputMovement || gameOver_) return;
    if (std::optional<glm::vec2> drag = KeySwipe()) {
        const glm::vec2 from = lastUpdateTouchPosition;
        // Swipe subtracts the anchor from what it is given, so adding it here leaves just the
        // key's drag.
        Swipe(from + *drag);
        lastUpdateTouchPosition = from;
    }
}

void TunnixPlayer::Update() {
    ReadKeys();
    const glm::vec3 here = transform().position();
    // Walking is judged by distance moved since the last frame, not by the lock: the avatar counts
    // as standing during the dead-end wait although swipes are still locked.
    isWalking = glm::distance(lastPosition, here) > 0.01f;
    lastPosition = here;
    engine::Animator* anim = animator.Get();
    if (anim) anim->SetBool("isWalking", isWalking);
    // The trail is started and stopped on changes only, so Play is not called again in every
    // walking frame.
    if (isWalking != lastIsWalking) {
        if (engine::ParticleSystem* trail = walkingParticle.Get()) {
            if (isWalking) trail->Play();
            else trail->Stop();
        }
        lastIsWalking = isWalking;
    }
    if (isWalking && avatarType == eAvatarType::Ball) {
        if (engine::GameObject* ball = ballModel.Get()) {
            const float a = engine::Time::Get().deltaTime() * 1080.0f;
            // The axis lies flat and at right angles to the slide: moving to +X turns about -Z,
            // moving to +Z about +X. The rate depends on time alone, not on speed.
            ball->transform().Rotate({direction.z * a, 0.0f, -direction.x * a}, false);
        }
    }
}

void TunnixPlayer::GameManager_OnGameEnd(bool victory) {
    // A slide under way still runs to its wall. The flag then silences the wall hit and skips the
    // dead-end test, and it blocks the keys, which do not come through the touch events removed
    // next.
    gameOver_ = true;
    SubscribeTouches(false);
    if (avatarType != eAvatarType::Ball) engine::TweenLookAt(transform(), {0.0f, 0.0f, -1.0f}, 0.05f);
    if (engine::Animator* anim = animator.Get(); anim && victory) anim->SetTrigger("dance");
}
