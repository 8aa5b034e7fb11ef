/*
 * Shows the coin total and plays a burst of pooled coin images that pop up and fly to a target.
 * Start builds the pool; CoinMoveAnimation then prepares the coins and launches one AppearCoin and
 * later one MoveCoin sequence per coin, by index into `liCurrentCoin`. Those sequences share the
 * durations and start positions written by PrepareCoin, so preparation has to come first. The
 * images are hidden after a flight, not destroyed, and serve again in the next one.
 */
#include "ui/ScreenHUDLow.h"

#include "core/SaveManager.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <string>

namespace Vorrel {

namespace {
constexpr float kStartInterval = 0.01f;  // seconds between two coins' starts: about one a frame
}

const engine::FieldTable& ScreenHUDLow::Fields() {
    using F = engine::FieldsOf<ScreenHUDLow>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&ScreenHUDLow::totalCoinsText>("totalCoinsText"),
        F::Member<&ScreenHUDLow::parentCoinAnimation>("parentCoinAnimation"),
        F::Member<&ScreenHUDLow::pieceTemplate>("pieceTemplate"),
        F::Member<&ScreenHUDLow::endPositionCoins>("endPositionCoins"),
        F::Member<&ScreenHUDLow::animCurveDisplay>("animCurveDisplay"),
        F::Member<&ScreenHUDLow::animCurveMove>("animCurveMove"),
        F::Member<&ScreenHUDLow::coinQuantity>("coinQuantity"),
        F::Member<&ScreenHUDLow::minMoveDurationSpeed>("minMoveDurationSpeed"),
        F::Member<&ScreenHUDLow::maxMoveDurationSpeed>("maxMoveDurationSpeed"),
        F::Member<&ScreenHUDLow::minDisplaySpeed>("minDisplaySpeed"),
        F::Member<&ScreenHUDLow::maxDisplaySpeed>("maxDisplaySpeed"),
    });
    return table;
}

void ScreenHUDLow::Start() {
    InstantiateCoin();
    if (SaveManager::saveContainer) SetTotalCoins(SaveManager::saveContainer->progression.coins);
}

void ScreenHUDLow::SetTotalCoins(int64_t coins) {
    if (totalCoinsText) totalCoinsText->text = std::to_string(coins);
}

void ScreenHUDLow::InstantiateCoin() {
    liCurrentCoin.clear();
    // With no template or a quantity of zero or less the pool stays empty, and a flight then ends
    // at once because its loops have nothing to run over.
    if (!pieceTemplate || coinQuantity <= 0) return;
    liCurrentCoin.reserve(size_t(coinQuantity));
    for (int32_t i = 0; i < coinQuantity; ++i) {
        engine::GameObject& image = engine::Instantiate(*pieceTemplate, parentCoinAnimation.Get());
        image.SetActive(false);
        liCurrentCoin.push_back({image.GetComponent<engine::RectTransform>()});
    }
}

void ScreenHUDLow::PrepareCoin(CurrentCoin& coin) {
    engine::Random& random = engine::Random::Get();
    const int x = random.Range(-500, 500);  // x first, then y: seeded runs draw the same burst
    const int y = random.Range(-500, 500);
    coin.MoveDuration = random.Range(minMoveDurationSpeed, maxMoveDurationSpeed);
    coin.DisplayDuration = random.Range(minDisplaySpeed, maxDisplaySpeed);
    // The four random draws are done by now, so a coin whose image is gone still uses up its share
    // and the other coins of a seeded run keep their values.
    engine::RectTransform* rect = coin.CoinRect.Get();
    if (!rect) return;
    rect->SetAnchoredPosition({float(x), float(y)});
    // Scale goes to zero before the image is activated; otherwise a reused coin would flash at the
    // half size its last flight left it with.
    rect->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    // Read only after the anchored position is set, since that placement decides the world
    // position the flight starts from.
    coin.StartPosition = rect->transform().position();
    rect->gameObject().SetActive(true);
}

engine::Sequence ScreenHUDLow::CoinMoveAnimation() {
    engine::Ref<ScreenHUDLow> self(this);
    // The whole pool is placed in one frame, before the first wait, so later steps find valid
    // durations and start positions.
    for (CurrentCoin& coin : liCurrentCoin) PrepareCoin(coin);
    for (size_t i = 0; i < liCurrentCoin.size(); ++i) {
        StartSequence(AppearCoin(i));
        co_await engine::WaitSeconds(kStartInterval);
        // The sequence may be hosted by another object and outlive this screen, so `self` is
        // checked after the wait before the pool is touched again.
        if (!self) co_return;
    }
    // Flights begin only after the last coin has started to appear: with 30 coins and 0.01 s
    // between starts, that is at least 0.3 s after the first one popped up.
    for (size_t i = 0; i < liCurrentCoin.size(); ++i) {
        StartSequence(MoveCoin(i));
        co_await engine::WaitSeconds(kStartInterval);
        if (!self) co_return;
    }
}

engine::Sequence ScreenHUDLow::AppearCoin(size_t index) {
    const engine::Ref<engine::RectTransform> rect = liCurrentCoin[index].CoinRect;
    const float duration = liCurrentCoin[index].DisplayDuration;
    const float start = engine::Time::Get().time();
    // A duration of zero never enters the loop, so the division below is not reached and the coin
    // goes straight to full size.
    for (float now = start; rect && now < start + duration; now = engine::Time::Get().time()) {
        const float s = animCurveDisplay.Evaluate((now - start) / duration);
        rect->transform().SetLocalScale({s, s, s});
        co_await engine::NextFrame();
    }
    // The last frame inside the loop normally falls short of the full duration, so the exact final
    // scale is set here.
    if (rect) rect->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ScreenHUDLow::CoinArrived() {
    SoundManager::PlaySoundEffect("Coin");
    Haptic::HapticManager::CallHapticOnRepeat(Haptic::HapticTypes::LightImpact, Haptic::HapticManager::kBurstRepeatDelay);
}

engine::Sequence ScreenHUDLow::MoveCoin(size_t index) {
    const engine::Ref<engine::RectTransform> rect = liCurrentCoin[index].CoinRect;
    const float start = engine::Time::Get().time();
    bool arrived = false;
    // The loop runs to the shared maximum, not to the coin's own MoveDuration. A coin that lands
    // early waits at the target, at half size, until that time is up.
    for (float now = start; rect && now < start + maxMoveDurationSpeed; now = engine::Time::Get().time()) {
        const CurrentCoin& coin = liCurrentCoin[index];
        // A flight of no length is over at once: no division by zero, no NaN position.
        const float f = coin.MoveDuration > 0.0f
                            ? std::clamp(animCurveMove.Evaluate((now - start) / coin.MoveDuration), 0.0f, 1.0f)
                            : 1.0f;
        // Looked up again each frame so that the coin follows a target that moves. Without a
        // target it shrinks where it stands.
        const glm::vec3 target = endPositionCoins ? endPositionCoins->position() : coin.StartPosition;
        rect->transform().SetPosition(coin.StartPosition + (target - coin.StartPosition) * f);
        // Halfway through, f = 0.5 gives a scale of 0.75; at f = 1 it is 0.5.
        const float s = 1.0f + (0.5f - 1.0f) * f;
        rect->transform().SetLocalScale({s, s, s});
        // `arrived` limits the sound and haptic to one per flight, although f can stay at 1 for
        // many frames.
        if (f >= 1.0f && !arrived) {
            arrived = true;
            CoinArrived();
        }
        co_await engine::NextFrame();
    }
    // Covers a coin that never showed f = 1 within the loop, for example when its MoveDuration is
    // close to the maximum and the last frame came just before the end.
    if (rect && !arrived) CoinArrived();
    if (rect) rect->gameObject().SetActive(false);
}

}  // namespace Vorrel
