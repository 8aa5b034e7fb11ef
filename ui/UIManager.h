#pragma once
// UIManager: the screen registry and the game's screen flow. It shows and hides screens by name,
// holds typed references to the screens other parts drive, starts a level from the start control
// and switches the screens when a game starts and ends. It also owns the pop-in of one object
// (ObjectPop), the screens' bouncy buttons.
//
// Lifecycle:
//   Awake   with no save record loaded (a game scene opened first) it asks for the boot scene and
//           stays inert (`Instance` unset); otherwise it becomes `Instance`.
//   Start   1. ClearScreens()   2. shows "HUDLow", "StartScreen", "HUDHigh", in that order
//           3. subscribes UIStartGame / UIEndGame to the hub   4. fills the typed references.
//   OnDestroy  removes both subscriptions.
//
// Screens through one level: ready (HUDLow, StartScreen, HUDHigh) -> start control (optional
// countdown) -> OnGameStart: StartScreen and HUDLow hidden, then the level-start analytics event
// -> OnGameEnd: (victory on a Step gameplay display: the current step pin completed first)
// EndScreen and HUDLow shown, HUDHigh hidden, then on a defeat the fail analytics event.

#include "engine/content/Curve.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceHandle.h"

#include <string>
#include <vector>

namespace Vorrel {

class ScreenUI;
class ScreenEnd;
class ScreenFade;
class ScreenHUDLow;
class ScreenHUDHigh;
class StartScreen;

class UIManager : public engine::Component {
public:
    /// The live manager; unset while no save record is loaded. Every name lookup goes through it.
    static engine::Ref<UIManager> Instance;

    /// The screen registry, in order: ClearScreens walks it, a name lookup takes the first match.
    std::vector<engine::Ref<ScreenUI>> screens;
    /// Scale of a popping object against normalised time 0..1.
    engine::Curve animationPop;

    // Typed references, each the first active screen of its type in the loaded scenes, filled
    // before the first frame (independent of the registry).
    engine::Ref<ScreenFade> fadeScreen;
    engine::Ref<ScreenHUDLow> hudLowScreen;
    engine::Ref<ScreenEnd> endScreen;
    engine::Ref<ScreenHUDHigh> hudHighScreen;
    engine::Ref<StartScreen> startScreen;

    /// Shows (or hides) the first registry screen named `name`; no match, or no manager: nothing.
    static void StaticShowScreen(bool show, const std::string& name);
    void ShowScreen(const std::string& name) { StaticShowScreen(true, name); }
    void HideScreen(const std::string& name) { StaticShowScreen(false, name); }
    /// Hides every registry screen, in registry order.
    void ClearScreens();

    /// The start control: the start screen's countdown first when it has one, else StartGame at
    /// once. A press while a countdown runs is ignored, so the level starts once.
    void OnClickStartGame();
    /// True while the start countdown runs.
    bool countdownRunning() const { return countdown_.running(); }

    /// Pops `target` in: activates its object, then scales it by `animationPop` over `duration`
    /// seconds of real time (the time scale does not slow it), ending at scale 1. A duration of 0
    /// or less (or not a number) sets scale 1 at once.
    engine::Sequence ObjectPop(float duration, engine::Ref<engine::Transform> target);

    /// The end-of-level collection, hosted by the manager, in this order: the end screen's reward
    /// count starts (credit and save on its first frame) beside the lower HUD's coin flight, which
    /// is awaited; 0.5 s of game time; FadeOut 0.5 s to black (real time); ResetGame(victory);
    /// "EndScreen" hidden, "HUDLow", "StartScreen", "HUDHigh" shown; 0.1 s; FadeIn 0.5 s.
    /// A missing end screen, lower HUD or fade is one error and that step is skipped: the credit,
    /// the save and the reset still happen, so the game never stays behind the end screen.
    engine::Sequence CollectEndScreen(bool victory);
    /// Starts CollectEndScreen for `end` on the manager. With no manager it logs an error and
    /// still credits the reward and resets the game.
    static void StartCollection(ScreenEnd& end, bool victory);

    /// Seconds of the collection's steps.
    static constexpr float kCollectPause = 0.5f;
    static constexpr float kCollectFade = 0.5f;
    static constexpr float kCollectShowPause = 0.1f;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UIStartGame();
    void UIEndGame(bool victory);
    static void StartGameNow();

    engine::SequenceHandle countdown_;
    bool subscribed_ = false;
};

}  // namespace Vorrel
