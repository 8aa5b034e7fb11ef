/*
 * Draws a coin reward when a game ends, shows it with a title and caption for the outcome, and
 * pays it out when the player collects. UIEndGame prepares the screen, the click handler raises
 * `collecting_` and hands over to the UI manager, and the countdown sequence credits the coins and
 * animates the transfer. `collecting_` stays up until the game reset, which keeps a reward from
 * being replaced while it is being counted.
 */
#include "ui/ScreenEnd.h"

#include "core/Coins.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "services/SoundManager.h"
#include "ui/LabelText.h"
#include "ui/ScreenHUDLow.h"
#include "ui/TextIds.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

namespace Vorrel {

namespace {
constexpr float kCountSeconds = 1.0f;
constexpr float kCountStep = 0.02f;
// The count ticks at most this often: a tick a step would buzz, not count.
constexpr float kTickSeconds = 0.05f;

void TraceCoins(const char* name, const nlohmann::json& fields) {
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("coins", name, fields);
}
}  // namespace

const engine::FieldTable& ScreenEnd::Fields() {
    using F = engine::FieldsOf<ScreenEnd>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&ScreenEnd::titleText>("titleText"),
        F::Member<&ScreenEnd::buttonText>("buttonText"),
        F::Member<&ScreenEnd::collectedCoinsText>("collectedCoinsText"),
        F::Member<&ScreenEnd::collectBtn>("collectBtn"),
        F::Member<&ScreenEnd::collectedCoins>("collectedCoins"),
        F::Member<&ScreenEnd::isSessionSucces>("isSessionSucces"),
    });
    return table;
}

void ScreenEnd::Awake() {
    ScreenUI::Awake();
    if (collectBtn) collectBtn->onClick.Add(this, &ScreenEnd::OnClickCollectEndScreen);
}

void ScreenEnd::Start() {
    GameManager::OnGameEnd.Add(this, &ScreenEnd::UIEndGame);
    GameManager::OnGameReset.Add(this, &ScreenEnd::GameManager_OnGameReset);
}

// The check on `collecting_` comes before any write, because the countdown is still reading and
// lowering `collectedCoins`; a new draw here would change the number under it.
void ScreenEnd::UIEndGame(bool victory) {
    if (collecting_) {
        engine::Log::Warning("EndScreen: a game ended while the last reward is being collected; the collection goes "
                             "on and no second reward is given");
        return;
    }
    isSessionSucces = victory;
    if (collectBtn) collectBtn->gameObject().SetActive(true);
    collectedCoins = engine::Random::Get().Range(kRewardMin, kRewardEnd);
    WriteReward();
    const int title = victory ? TextIds::EndTitleVictory : TextIds::EndTitleDefeat;
    const int caption = victory ? TextIds::EndCaptionVictory : TextIds::EndCaptionDefeat;
    if (titleText) LabelText::Show(*titleText, TextIds::Text(title), title);
    if (buttonText) LabelText::Show(*buttonText, TextIds::Text(caption), caption);
    TraceCoins("reward", {{"amount", collectedCoins}, {"victory", victory}});
}

void ScreenEnd::WriteReward() {
    if (collectedCoinsText) collectedCoinsText->text = std::to_string(collectedCoins);
}

void ScreenEnd::GameManager_OnGameReset(bool /*victory*/) { collecting_ = false; }

void ScreenEnd::OnClickCollectEndScreen() {
    if (collectBtn) collectBtn->gameObject().SetActive(false);
    if (collecting_) return;
    // Raised before the collection starts, so a game end that arrives during it is already turned
    // away by UIEndGame.
    collecting_ = true;
    UIManager::StartCollection(*this, isSessionSucces);
}

engine::Sequence ScreenEnd::CollectCoinsCoutdownEnd() {
    engine::Ref<ScreenEnd> self(this);
    const float start = engine::Time::Get().timeSinceLevelLoad();
    const int64_t amount = collectedCoins;
    // The whole reward is credited before the first wait. What follows only animates numbers, so
    // an interrupted count costs the player no coins.
    const auto [before, after] = Coins::Credit(amount);
    TraceCoins("collect", {{"amount", amount}, {"before", before}, {"after", after}});
    int64_t shown = before;
    // Integer division gives 0 for amounts under 100, hence the floor of 1: a reward of 98 moves
    // one coin a step, while 250 would move two.
    const int64_t step = std::max<int64_t>(1, amount / 100);
    // Set one interval in the past so that the first step already ticks.
    float lastTick = -kTickSeconds;
    // `self` is tested first because the screen may be gone after a wait. At 0.02 s a step, a
    // reward of 30 runs out after about 0.6 s, while 98 is cut off at one second with roughly half
    // still uncounted.
    while (self && engine::Time::Get().timeSinceLevelLoad() < start + kCountSeconds && collectedCoins >= 1) {
        const int64_t take = std::min(step, collectedCoins);
        shown = Coins::Add(shown, take);
        collectedCoins -= take;
        WriteReward();
        if (UIManager* ui = UIManager::Instance.Get(); ui && ui->hudLowScreen) ui->hudLowScreen->SetTotalCoins(shown);
        // The small tolerance keeps float rounding from delaying a tick that is due by a whole
        // step.
        if (const float now = engine::Time::Get().timeSinceLevelLoad(); now - lastTick >= kTickSeconds - 1e-4f) {
            SoundManager::PlaySoundEffect("CoinTick");
            lastTick = now;
        }
        co_await engine::WaitSeconds(kCountStep);
    }
    if (!self) co_return;
    // Clears whatever the time limit left uncounted.
    collectedCoins = 0;
    WriteReward();
    // The counter jumps to the saved total instead of keeping `shown`, which may have stopped
    // short; `after` stands in when there is no save record.
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->hudLowScreen)
        ui->hudLowScreen->SetTotalCoins(SaveManager::saveContainer ? SaveManager::saveContainer->progression.coins : after);
}

}  // namespace Vorrel
