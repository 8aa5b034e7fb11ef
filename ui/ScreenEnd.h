#pragma once
// ScreenEnd: the end screen, "EndScreen": a title, a coin reward and the collect control (the
// big claim button at the bottom centre).
//
// Lifecycle:
//   Awake   the content-root lookup (ScreenUI); the collect control's click is bound.
//   Start   UIEndGame subscribed to OnGameEnd (never removed), the flag reset to OnGameReset.
//
// UIEndGame(victory), on OnGameEnd (the UI manager shows the screen on the same event):
//   isSessionSucces = victory; the collect control is shown; the reward `collectedCoins` is drawn
//   from 30..98 (victory and defeat alike) and written; title and caption follow the outcome
//   (text ids 53 and 15 on victory, 54 and 19 on defeat). Traced as `coins` "reward".
//   While a collection runs (from the press until the reset it leads to) a second game end is
//   ignored with a warning: no second reward, no second press.
// OnClickCollectEndScreen(): hides the collect control first (it cannot be pressed twice), then
//   starts UIManager::CollectEndScreen(isSessionSucces).
// CollectCoinsCoutdownEnd(), hosted by the UI manager, on game time:
//   first frame: the reward is credited to the save record (Coins::Add) and an unforced save
//   requested, traced as `coins` "collect" {amount, before, after}; then every 0.02 s for at most
//   one second, step = amount / 100 (at least 1) coins move from the reward to the counter; at
//   the end the reward shows "0" and the counter the saved total.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/ScreenUI.h"

#include <cstdint>

namespace Vorrel {

class ScreenEnd : public ScreenUI {
public:
    engine::Ref<engine::Label> titleText;
    /// The collect control's caption.
    engine::Ref<engine::Label> buttonText;
    /// The reward still to be counted.
    engine::Ref<engine::Label> collectedCoinsText;
    /// The collect control.
    engine::Ref<engine::Button> collectBtn;
    /// The reward still to be counted.
    int64_t collectedCoins = 0;
    /// The victory flag of the level that ended.
    bool isSessionSucces = false;

    /// Smallest and one past the largest reward.
    static constexpr int kRewardMin = 30;
    static constexpr int kRewardEnd = 99;

    void UIEndGame(bool victory);
    void OnClickCollectEndScreen();
    /// The reward count; the UI manager hosts it.
    engine::Sequence CollectCoinsCoutdownEnd();
    /// True from the collect press until the reset it leads to.
    bool collecting() const { return collecting_; }

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;

private:
    void GameManager_OnGameReset(bool victory);
    void WriteReward();
    bool collecting_ = false;
};

}  // namespace Vorrel
