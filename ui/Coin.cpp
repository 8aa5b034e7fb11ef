/*
 * Moves a reward coin from its throw to its arrival in the counter. CoinManager throws a new coin
 * with AddForce and later sends it off with LerpToAndDestroy, whose sequence ends in Arrive.
 * Arrive raises only the shared running total, one coin at a time; the whole batch has already
 * been credited by CoinManager before the flights start.
 */
#include "ui/Coin.h"

#include "core/Coins.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"
#include "ui/CoinManager.h"
#include "ui/ScreenHUDLow.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace Vorrel {

const engine::FieldTable& Coin::Fields() {
    using F = engine::FieldsOf<Coin>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Coin::rb>("rb"),
        F::Member<&Coin::collider>("collider"),
        F::Member<&Coin::scaleCurve>("scaleCurve"),
    });
    return table;
}

void Coin::Awake() {
    if (!rb) rb = GetComponent<engine::Body>();
    if (!collider) collider = GetComponent<engine::Collider>();
}

void Coin::AddForce(const glm::vec3& impulse) {
    transform().SetRotation(engine::Random::Get().rotation());
    // Only the sideways part of the impulse turns the coin about its origin, because the upward
    // part points straight through it: (0.5, 6, 0) applied at (0, -1, 0) gives a turning moment of
    // (0, 0, 0.5).
    if (rb) rb->AddForceAtPosition(impulse, transform().position() - glm::vec3(0.0f, 1.0f, 0.0f), engine::ForceMode::Impulse);
}

void Coin::LerpToAndDestroy(const glm::vec3& target, float duration) { StartSequence(LerpAndDestroy(target, duration)); }

// The target is taken by value because the sequence runs on after the caller has returned, when a
// reference could dangle.
engine::Sequence Coin::LerpAndDestroy(glm::vec3 target, float duration) {
    float elapsed = 0.0f;
    const glm::vec3 startPosition = transform().position();
    const glm::quat startRotation = transform().rotation();
    const glm::vec3 startScale = transform().localScale();
    const glm::quat endRotation = engine::Random::Get().rotation();
    while (elapsed < duration) {  // false for a duration <= 0 (or NaN): the coin arrives at once
        elapsed += engine::Time::Get().deltaTime();
        const float t = elapsed / duration;
        // The last step usually overshoots: 0.53 s of a 0.5 s flight gives t = 1.06, and the clamp
        // stops the coin at the target. glm::lerp also requires a factor from 0 to 1.
        const float k = std::clamp(t, 0.0f, 1.0f);
        transform().SetPosition(startPosition + (target - startPosition) * k);
        transform().SetRotation(glm::normalize(glm::lerp(startRotation, endRotation, k)));
        transform().SetLocalScale(startScale * scaleCurve.Evaluate(t));
        co_await engine::NextFrame();
    }
    Arrive();
}

void Coin::Arrive() {
    CoinManager::totalCoinsNumber = Coins::Add(CoinManager::totalCoinsNumber, 1);
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->hudLowScreen)
        ui->hudLowScreen->SetTotalCoins(CoinManager::totalCoinsNumber);
    SoundManager::PlaySoundEffect("Coin");
    Haptic::HapticManager::CallHapticOnRepeat(Haptic::HapticTypes::LightImpact, Haptic::HapticManager::kBurstRepeatDelay);
    engine::Destroy(gameObject());
}

}  // namespace Vorrel
