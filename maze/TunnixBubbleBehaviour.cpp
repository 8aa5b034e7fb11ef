/*
 * Turns a trigger touch into one pop made of sound, haptic, count, tweens and particles. Awake
 * finds the section part above the bubble and Start prepares the materials, so Pop only has to use
 * them. Pop runs in a fixed order: it takes the player's pop step, tells the part, then reads the
 * level's colour for the tweens. A missing part, level or renderer drops only its own effect, and
 * the rest still runs.
 */
#include "maze/TunnixBubbleBehaviour.h"

#include "board/BubblePopper.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialTween.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixPlayer.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"

#include <algorithm>

const engine::FieldTable& TunnixBubbleBehaviour::Fields() {
    using F = engine::FieldsOf<TunnixBubbleBehaviour>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixBubbleBehaviour::pop>("pop"),
        F::Member<&TunnixBubbleBehaviour::bubbleRenderer>("bubbleRenderer"),
        F::Member<&TunnixBubbleBehaviour::cubeRenderer>("cubeRenderer"),
        F::Member<&TunnixBubbleBehaviour::particles>("particles"),
        F::Member<&TunnixBubbleBehaviour::timeForPop>("timeForPop"),
        F::Member<&TunnixBubbleBehaviour::cubeColorLerp>("cubeColorLerp"),
    });
    return table;
}

void TunnixBubbleBehaviour::Awake() { levelPart = GetComponentInParent<TunnixLevelPart>(); }

// After every renderer of the tree has taken its material assets (their Awake), so the own
// instances made here are the ones drawn.
void TunnixBubbleBehaviour::Start() {
    if (engine::Renderer* r = bubbleRenderer.Get()) (void)r->material();
    if (engine::Renderer* r = cubeRenderer.Get()) (void)r->material();
}

// The test of `popped` stands here because Pop itself runs again on every call.
void TunnixBubbleBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!popped && other.gameObject().GetComponent<BubblePopper>()) Pop();
}

// Alpha is lightened like the colours: with lerp 0.2 a channel of 0.5 becomes 0.5 + 0.5 × 0.2 =
// 0.6, and one already at 1 stays there.
glm::vec4 TunnixBubbleBehaviour::CubeColor(const glm::vec4& c, float lerp) {
    return c + (glm::vec4(1.0f) - c) * std::clamp(lerp, 0.0f, 1.0f);
}

void TunnixBubbleBehaviour::Pop() {
    // Heard before the count goes down: the last pop of a section sounds before its gate opens.
    const int step = TunnixPlayer::Instance ? TunnixPlayer::Instance->TakePopStep() : 0;
    Vorrel::SoundManager::PlaySoundEffect("Pop", Vorrel::SoundManager::SemitonesUp(step));
    Vorrel::Haptic::HapticManager::CallHapticOnRepeat(Vorrel::Haptic::HapticTypes::Selection,
                                                      Vorrel::Haptic::HapticManager::kBurstRepeatDelay);
    if (TunnixLevelPart* part = levelPart.Get()) part->SetBubbleCount();
    if (engine::Transform* dome = pop.Get())
        engine::TweenScaleAxis(*dome, engine::Axis::Y, -1.0f, timeForPop).WithEase(engine::Ease::OutBack);
    // The colour comes from the level's running pop count, so moving this above SetBubbleCount
    // could change the tint.
    TunnixLevel* level = TunnixLevel::Instance.Get();
    if (level) {
        const glm::vec4 c = level->GetColorBubbleColor();
        if (engine::Renderer* r = bubbleRenderer.Get()) engine::TweenMaterialColor(*r, c, timeForPop);
        const glm::vec4 b = CubeColor(level->GetColorBubbleColor(), cubeColorLerp);
        if (engine::Renderer* r = cubeRenderer.Get()) engine::TweenMaterialColor(*r, b, timeForPop);
    }
    if (engine::ParticleSystem* burst = particles.Get()) burst->Play();
    // From here on OnTriggerEnter ignores further touches, and TunnixLevel::Trapped reads this
    // bubble as popped.
    popped = true;
}
