#pragma once
// GameManager: the game hub. Four class-wide events carry the life of a level: a game starts,
// ends (won or lost), is reset for the next attempt, and a new level was built. The parts of the
// game subscribe to them and never call each other for these moments.
//
// On creation: with no save record loaded yet (a game scene opened first) it sends the game back
// to the boot scene; a second hub removes its own component; otherwise it becomes `Instance` and
// survives scene loads.
//
// Listeners, in the order a raise calls them in the shipped game (a maze level; pinned by
// tests/app/HubListenersTest.cpp). The order is the order of subscription: the SDK start-up at
// boot, then the "Gameplay" scene's components, the first level (built in LevelManager's Start),
// then the "UI" scene's. The numbers give the first level's order; a reset rebuilds the level,
// and the new level's listeners (marked "level") join at the end of each list. Component handlers of destroyed objects are
// skipped. The demo and board levels' characters (HumanoidePlayer and BliskPlayer, Character,
// BoardGoal, GameCameraController) join the same way when such a level is built.
//
// OnGameStart
//   1. Controller::TouchOnStart                  input on, tracked finger and held touch dropped
//   2. DebugConsoleButton::GameManager_OnGameStart the console's corner knows a game is on
//   3. LevelManager::OnGameStart                 nothing
//   4. TunnixPlayer::GameManager_OnGameStart     (level) nothing
//   5. ScreenHUDHigh::GameManager_OnGameStart    gameplay progress display, virtual stick
//   6. UIManager::UIStartGame                    hides "StartScreen" and "HUDLow"; level-start
//                                                analytics event
// OnGameEnd(victory)
//   1. AnalyticsManager::GameManager_OnGameEnd   on a victory the level-complete event, for the
//                                                level just won (before 5 moves it on)
//   2. EndGameParticles::GameManager_OnGameEnd   plays its particles when set up for the outcome
//   3. Controller::GameManager_OnGameEnd         input off, held touch released
//   4. DebugConsoleButton::GameManager_OnGameEnd the console's corner knows the game is over
//   5. LevelManager::OnGameEnd                   on a victory: saved level + 1, forced save
//   6. TunnixLevel::GameManager_OnGameEnd        (level) closes the last section behind the avatar
//   7. TunnixPlayer::GameManager_OnGameEnd       (level) touches off, turns round, dances on a win
//   8. ScreenEnd::UIEndGame                      victory or defeat face, rolls the coin reward
//   9. UIManager::UIEndGame                      shows "EndScreen" and "HUDLow", hides "HUDHigh";
//                                                the fail analytics event on a defeat
//  10. TunnixArrival::GameManager_OnGameEnd      (level) camera to the finish, confetti
// OnGameReset(victory)
//   1. CoinManager::GameManager_OnGameReset      after a defeat, removes the 3D coins left lying
//   2. EndGameParticles::GameManager_OnGameReset stops and clears its particles
//   3. LevelManager::CreateCurrentLevel          destroys the past level, builds the current one
//                                                and raises OnLevelCreated
//   4. ScreenEnd::GameManager_OnGameReset        the end screen may collect a reward again
// OnLevelCreated
//   no listener in the game
// The --autoplay bot (app/Autoplay) adds its own to OnGameStart, OnGameEnd and OnLevelCreated
// when it runs.

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Vorrel {

class GameManager : public engine::Component {
public:
    /// The live hub; set once, on creation of the first hub.
    static engine::Ref<GameManager> Instance;

    static engine::Event<> OnGameStart;
    static engine::Event<bool> OnGameEnd;    // victory
    static engine::Event<bool> OnGameReset;  // victory of the game that ended
    static engine::Event<> OnLevelCreated;

    // Each raises its event and does nothing else: no guard against a second call.
    void StartGame();
    void EndGame(bool success);
    void ResetGame(bool succes);
    void LevelCreated();

protected:
    void Awake() override;
};

}  // namespace Vorrel
