#pragma once
// DebugConsole: a hidden panel for testers. A concealed button (DebugConsoleButton) opens it from
// its eleventh press on; the panel shows the saved level number and coin balance and steps the
// level, adds or removes coins and wipes the save. Every change is forced to disk at once; a
// level change takes effect at the next level build. Two tester controls, Win and Lose, end the
// level being played (GameManager::EndGame) so the whole loop can be driven before every level
// type can end itself; they are interactable only between a game start and its end.
//
// The component sits on the panel's own object, which starts deactivated; its buttons are named
// by the fields below and wired when the panel first comes to life.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <vector>


class DebugConsole : public engine::Component {
public:
    /// A button that adds `coins` (negative: removes them).
    struct CoinButton {
        engine::Ref<engine::Button> button;
        int64_t coins = 0;
        static const engine::FieldTable& Fields();
    };

    int nbrOfDebugPresses = 0;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> coinsText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::Button> levelDownButton;
    engine::Ref<engine::Button> clearButton;
    engine::Ref<engine::Button> winButton;
    engine::Ref<engine::Button> loseButton;
    std::vector<CoinButton> coinButtons;

    /// Counts a press of the concealed button; from the 11th on, opens the panel.
    void OnDebugConsoleButtonPress();
    void OnPressClose();
    void SetNextLevel(bool _b);
    void AddCoins(long _coins);
    void ClearSave();
    void UpdateDebugUI();
    /// Ends the game being played as a victory (true) or a defeat; outside play, nothing.
    void EndLevel(bool victory);
    /// Whether a game is being played (kept by the concealed button, which lives all along).
    void SetPlaying(bool playing);
    bool playing() const { return playing_; }

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    void LevelUp() { SetNextLevel(true); }
    void LevelDown() { SetNextLevel(false); }
    void Win() { EndLevel(true); }
    void Lose() { EndLevel(false); }
    bool playing_ = false;
};

/// The concealed button that opens the debug console (on the button's own object). It also
/// tells the console when play starts and ends, since the panel sleeps until first opened.
class DebugConsoleButton : public engine::Component {
public:
    engine::Ref<DebugConsole> console;
    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Pressed();
    void GameManager_OnGameStart();
    void GameManager_OnGameEnd(bool victory);
};
