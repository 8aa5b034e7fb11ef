/*
 * Turns touch events into the sideways speed of a running character. The touch handlers store
 * their result in direction.x, inputStartPos and input; Move reads direction.x and input on each
 * running frame, limits the speed, lets it fade when no finger is down and hands the velocity to
 * the mover. The same handlers drive the on-screen stick through hud_.
 */
#include "demo/CharacterPlayer.h"

#include "core/Controller.h"
#include "services/HapticManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

using Vorrel::Controller;

engine::Ref<CharacterPlayer> CharacterPlayer::Instance;

namespace {
constexpr float kReleaseDecay = 10.0f;  // share of the sideways speed lost per second after release
}

const engine::FieldTable& CharacterPlayer::Fields() {
    using F = engine::FieldsOf<CharacterPlayer>;
    static const engine::FieldTable table =
        F::Table<Character>(&Character::Fields, {F::Member<&CharacterPlayer::inputSensibility>("inputSensibility")});
    return table;
}

void CharacterPlayer::Start() {
    // The base Start subscribes to the game start; without it DoAction would stay null and the
    // runner idle.
    Character::Start();
    Controller::OnTouchEnter.Add(this, &CharacterPlayer::Controller_OnTouchEnter);
    Controller::OnTouchDrag.Add(this, &CharacterPlayer::Controller_OnTouchDrag);
    Controller::OnTouchRelease.Add(this, &CharacterPlayer::Controller_OnTouchRelease);
}

void CharacterPlayer::OnDestroy() {
    RemoveTouchHandlers();
    Character::OnDestroy();
}

// Runs on arrival and again on destruction, so it has to work when the handlers are already gone.
void CharacterPlayer::RemoveTouchHandlers() {
    Controller::OnTouchEnter.Remove(this, &CharacterPlayer::Controller_OnTouchEnter);
    Controller::OnTouchDrag.Remove(this, &CharacterPlayer::Controller_OnTouchDrag);
    Controller::OnTouchRelease.Remove(this, &CharacterPlayer::Controller_OnTouchRelease);
}

void CharacterPlayer::Controller_OnTouchEnter(glm::vec2 p) {
    inputStartPos = p;
    input = true;
    hud_.ActiveVirtualStick(*this, p);
}

void CharacterPlayer::Controller_OnTouchDrag(glm::vec2 p) {
    // Replaces the speed instead of adding to it: a finger going from x 0.40 to 0.46 at
    // sensibility 0.5 gives 0.03.
    direction.x = (p.x - inputStartPos.x) * inputSensibility;
    inputStartPos = p;
    hud_.MoveVirtualStick(*this, p);
}

void CharacterPlayer::Controller_OnTouchRelease(glm::vec2 /*p*/) {
    input = false;
    hud_.InactiveVirtualStick(*this);
}

void CharacterPlayer::Move() {
    direction.z = 1.0f;
    // Limits the size and then restores the sign: with a maximum of 0.8, -1.2 becomes -0.8.
    direction.x = std::min(maxHorizontalValue, std::fabs(direction.x)) * (direction.x < 0.0f ? -1.0f : 1.0f);
    if (!input) {
        // At a frame time of 0.02 s, k is 0.2 and a speed of 0.5 drops to 0.4. The clamp makes
        // frames of 0.1 s or longer stop the swerve at zero instead of overshooting to the other
        // side.
        const float k = std::clamp(engine::Time::Get().deltaTime() * kReleaseDecay, 0.0f, 1.0f);
        direction.x += (0.0f - direction.x) * k;
    }
    if (engine::Animator* a = animator.Get()) a->SetBool(animIsWalking, isMoving);
    engine::CharacterMover* m = controller.Get();
    if (m && m->enabled()) m->SimpleMove({direction.x, direction.y, direction.z * speedForward});
}

void CharacterPlayer::Arrived() {
    Character::Arrived();
    RemoveTouchHandlers();
    // Asked for on every call, also when the runner had already arrived.
    Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::Success);
}
