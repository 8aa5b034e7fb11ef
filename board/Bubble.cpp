/*
 * Turns a player's touch or a board's fill into a pop with its effects. A touch must pass the
 * checks in OnTriggerEnter, while BubblesManager's fill calls Pop directly after its own popped
 * test. OnPopped takes the touch back to the board, which counts it and extends the trail; the
 * fill counts its pops itself.
 */
#include "board/Bubble.h"

#include "board/BliskPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"

const engine::FieldTable& Bubble::Fields() {
    using F = engine::FieldsOf<Bubble>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Bubble::pop>("pop"),
        F::Member<&Bubble::visual>("visual"),
        F::Member<&Bubble::bubbleRenderer>("bubbleRenderer"),
        F::Member<&Bubble::particles>("particles"),
        F::Member<&Bubble::timeForPop>("timeForPop"),
    });
    return table;
}

glm::vec3 Bubble::Size() const {
    // BubblesManager takes half of this as the grid pitch, so a scale of 0.8 puts cells 0.4 apart.
    const engine::Transform* v = visual.Get();
    return v ? v->localScale() : glm::vec3(0.0f);
}

void Bubble::OnTriggerEnter(engine::Collider& other) {
    if (popped) return;
    Vorrel::BliskPlayer* player = other.gameObject().GetComponent<Vorrel::BliskPlayer>();
    if (!player || !player->isActiveAndEnabled()) return;
    Pop(player->BubbleColor(), false);
}

void Bubble::Pop(const glm::vec4& color, bool byFill, float pitchScale) {
    if (engine::Transform* p = pop.Get())
        engine::TweenScaleAxis(*p, engine::Axis::Y, -1.0f, timeForPop).WithEase(engine::Ease::OutBack);
    if (engine::Renderer* r = bubbleRenderer.Get()) engine::TweenMaterialColor(*r, color, timeForPop);
    if (engine::ParticleSystem* ps = particles.Get()) ps->Play();
    Vorrel::Haptic::HapticManager::CallHapticOnRepeat(Vorrel::Haptic::HapticTypes::Selection,
                                                      Vorrel::Haptic::HapticManager::kBurstRepeatDelay);
    Vorrel::SoundManager::PlaySoundEffect("Pop", pitchScale);
    // Set before the event goes out: the board's handler may start a fill at once, and its popped
    // test must already see this bubble as taken.
    popped = true;
    if (!byFill) OnPopped.Raise(*this, color);
}
