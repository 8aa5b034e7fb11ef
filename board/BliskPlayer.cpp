/*
 * Runs the humanoid's creation step once, in Awake or at a later first enable, and hooks the touch
 * handlers to the Controller's events.
 */
#include "board/BliskPlayer.h"

#include "core/Controller.h"

namespace Vorrel {

engine::Ref<BliskPlayer> BliskPlayer::Instance;

const engine::FieldTable& BliskPlayer::Fields() {
    using F = engine::FieldsOf<BliskPlayer>;
    static const engine::FieldTable table =
        F::Table<Demo::HumanoidePlayer>(&Demo::HumanoidePlayer::Fields, {F::Member<&BliskPlayer::bubbleColor>("bubbleColor")});
    return table;
}

void BliskPlayer::Awake() {
    if (enabled()) {
        HumanoidePlayer::Awake();
        created_ = true;
    }
    // Set even while disabled, which is why BoardGoal checks isActiveAndEnabled before using it.
    Instance = this;
}

void BliskPlayer::OnEnable() {
    // An Awake that ran enabled has already done the creation step, so it is not repeated.
    if (created_) return;
    HumanoidePlayer::Awake();
    created_ = true;
}

void BliskPlayer::Start() {
    Controller::OnTouchEnter.Add(this, &BliskPlayer::Controller_OnTouchEnter);
    Controller::OnTouchDrag.Add(this, &BliskPlayer::Controller_OnTouchDrag);
    Controller::OnTouchRelease.Add(this, &BliskPlayer::Controller_OnTouchRelease);
    Controller::OnStartPosChanged.Add(this, &BliskPlayer::Controller_OnStartPosChanged);
}

}  // namespace Vorrel
