/*
 * Runs the screen flow around a level: the start screens, the switch when GameManager raises its
 * start and end events, and the collection that leads back to the start. Screens are shown and
 * hidden by name through the static Instance, while the typed references serve calls that need a
 * particular screen class. Awake must set Instance before Start, because Start shows its screens
 * through it. The countdown and the collection run as sequences on the manager, and `countdown_`
 * is what blocks a second start.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"
#include "services/AnalyticsManager.h"
#include "services/SoundManager.h"
#include "core/Coins.h"
#include "engine/platform/Log.h"
#include "ui/ScreenEnd.h"
#include "ui/ScreenFade.h"
#include "ui/ScreenHUDLow.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/ScreenUI.h"
#include "ui/StartScreen.h"

namespace Vorrel {

engine::Ref<UIManager> UIManager::Instance;

// Only the registry and the pop curve come from content; the typed references are looked up in
// Start.
const engine::FieldTable& UIManager::Fields() {
    using F = engine::FieldsOf<UIManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&UIManager::screens>("screens"),
        F::Member<&UIManager::animationPop>("animationPop"),
    });
    return table;
}

void UIManager::Awake() {
    // Returning before Instance is set keeps this manager inert: Start sees that Instance is not
    // this object and stops, so `subscribed_` stays false and OnDestroy removes nothing.
    if (!SaveManager::saveContainer) {
        engine::SceneManager::Current()->LoadScene(0);
        return;
    }
    Instance = this;
}

void UIManager::Start() {
    // Also stops a manager whose place in Instance was taken by a later Awake, so two managers do
    // not both subscribe.
    if (Instance.Get() != this) return;
    ClearScreens();
    ShowScreen("HUDLow");
    ShowScreen("StartScreen");
    ShowScreen("HUDHigh");
    // The events are static members of GameManager, not part of this object, so each Add here
    // needs its Remove in OnDestroy.
    GameManager::OnGameStart.Add(this, &UIManager::UIStartGame);
    GameManager::OnGameEnd.Add(this, &UIManager::UIEndGame);
    subscribed_ = true;
    fadeScreen = engine::FindObjectOfType<ScreenFade>();
    hudLowScreen = engine::FindObjectOfType<ScreenHUDLow>();
    endScreen = engine::FindObjectOfType<ScreenEnd>();
    startScreen = engine::FindObjectOfType<StartScreen>();
    hudHighScreen = engine::FindObjectOfType<ScreenHUDHigh>();
}

void UIManager::OnDestroy() {
    if (!subscribed_) return;
    GameManager::OnGameStart.Remove(this, &UIManager::UIStartGame);
    GameManager::OnGameEnd.Remove(this, &UIManager::UIEndGame);
}

void UIManager::StaticShowScreen(bool show, const std::string& name) {
    UIManager* manager = Instance.Get();
    if (!manager) return;
    for (const engine::Ref<ScreenUI>& screen : manager->screens) {
        if (screen && screen->screenName == name) {
            screen->ShowScreen(show);
            return;
        }
    }
}

void UIManager::ClearScreens() {
    for (const engine::Ref<ScreenUI>& screen : screens)
        if (screen) screen->ShowScreen(false);
}

void UIManager::StartGameNow() {
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

void UIManager::OnClickStartGame() {
    // A second press during the countdown would start a second countdown and a second game.
    if (countdown_.running()) return;
    StartScreen* start = startScreen.Get();
    // The countdown gets StartGameNow as a callback, so the game starts from LaunchTimer and not
    // from this call.
    if (start && start->hasTimer) countdown_ = StartSequence(start->LaunchTimer(&UIManager::StartGameNow));
    else StartGameNow();
}

void UIManager::UIStartGame() {
    HideScreen("StartScreen");
    HideScreen("HUDLow");
    Analytics::AnalyticsManager::LevelProgressionEvent(Analytics::ProgressionStatus::Start);
}

void UIManager::UIEndGame(bool victory) {
    if (victory) {
        // The step is completed before HUDHigh is hidden further down. A missing level manager,
        // settings or HUD skips only this step; the sound and the screen switch still follow.
        const LevelManager* levels = LevelManager::Instance.Get();
        if (levels && levels->levelSettings &&
            levels->levelSettings->levelProgressionTypeOnGameplay == LevelSettings::LevelProgressionType::Step &&
            hudHighScreen)
            hudHighScreen->SetCompleteCurrentStep();
    }
    SoundManager::PlaySoundEffect(victory ? "Win" : "Lose");
    ShowScreen("EndScreen");
    ShowScreen("HUDLow");
    HideScreen("HUDHigh");
    // A victory sends no progression event from here.
    if (!victory) Analytics::AnalyticsManager::LevelProgressionEvent(Analytics::ProgressionStatus::Fail);
}

engine::Sequence UIManager::ObjectPop(float duration, engine::Ref<engine::Transform> target) {
    if (!target) co_return;
    target->gameObject().SetActive(true);
    const double start = engine::Time::Get().realtimeAsDouble();
    // `duration > 0` also refuses NaN: no division by a duration that is not positive. The
    // microsecond of slack keeps a pop of N frame steps N frames long despite clock rounding.
    while (duration > 0.0f) {
        // At a duration of 0.3 s, 0.15 s elapsed reads the curve at 0.5. The slack lets 0.3000005
        // s through as well, a ratio just above 1, which is why the ratio is capped at 1.
        const double elapsed = engine::Time::Get().realtimeAsDouble() - start;
        if (elapsed > double(duration) + 1e-6) break;
        const float s = animationPop.Evaluate(std::min(1.0f, float(elapsed / duration)));
        target->SetLocalScale({s, s, s});
        co_await engine::NextFrame();
        // The target can go away during the wait, so it is tested again before the next write.
        if (!target) co_return;
    }
    // Sets the exact final scale whatever value the curve ends on; a duration that skips the loop
    // arrives here directly.
    target->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UIManager::StartCollection(ScreenEnd& end, bool victory) {
    if (UIManager* manager = Instance.Get()) {
        // Fills an empty reference only. CollectEndScreen reads the member and not `end`, so a
        // reference already set is the one collected.
        if (!manager->endScreen) manager->endScreen = &end;
        manager->StartSequence(manager->CollectEndScreen(victory));
        return;
    }
    engine::Log::Error("EndScreen: no UI manager to run the collection; the reward is credited and the level reset "
                       "without the coin flight and the fade");
    // Credit first, then zero: the other order would credit nothing, and the zero keeps the same
    // coins from being credited again.
    Coins::Credit(end.collectedCoins);
    end.collectedCoins = 0;
    if (GameManager::Instance) GameManager::Instance->ResetGame(victory);
}

engine::Sequence UIManager::CollectEndScreen(bool victory) {
    engine::Ref<UIManager> self(this);
    std::string missing;
    // Gathers the names into one message: with no lower HUD and no fade it reads "hudLowScreen,
    // fadeScreen".
    for (auto [name, present] : {std::pair{"endScreen", bool(endScreen)}, std::pair{"hudLowScreen", bool(hudLowScreen)},
                                 std::pair{"fadeScreen", bool(fadeScreen)}})
        if (!present) missing += missing.empty() ? name : std::string(", ") + name;
    if (!missing.empty())
        engine::Log::Error("UIManager: the collection has no " + missing +
                           " (is the screen in the UI scene and active?); it goes on without");

    // Started but not awaited, so the count runs beside the coin flight and only the flight holds
    // back the pause below.
    if (ScreenEnd* end = endScreen.Get()) StartSequence(end->CollectCoinsCoutdownEnd());
    if (ScreenHUDLow* hud = hudLowScreen.Get()) co_await hud->CoinMoveAnimation();
    co_await engine::WaitSeconds(kCollectPause);
    const glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    if (ScreenFade* fade = fadeScreen.Get()) co_await fade->FadeOut(kCollectFade, black);
    // The manager may be gone after the fade; ending here keeps the lines below from using its
    // members.
    if (!self) co_return;
    // The reset and the screen switch come between the two fades, so with a fade screen present
    // they happen behind black.
    if (GameManager::Instance) GameManager::Instance->ResetGame(victory);
    HideScreen("EndScreen");
    ShowScreen("HUDLow");
    ShowScreen("StartScreen");
    ShowScreen("HUDHigh");
    co_await engine::WaitSeconds(kCollectShowPause);
    if (ScreenFade* fade = fadeScreen.Get()) co_await fade->FadeIn(kCollectFade, black);
}

}  // namespace Vorrel
