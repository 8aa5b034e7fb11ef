/*
 * Runs the testers' panel and the concealed button that opens it. The button's component passes
 * presses on and mirrors game start and end into the panel through SetPlaying, a plain call that
 * works while the panel is inactive. The panel's level, coin and clear controls edit the save
 * record, force a save and refresh the labels. Win and lose go through EndLevel, which the playing
 * flag limits to one end per game.
 */
#include "core/DebugConsole.h"

#include "core/Coins.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <limits>

using Vorrel::SaveManager;

const engine::FieldTable& DebugConsole::CoinButton::Fields() {
    using F = engine::FieldsOf<CoinButton>;
    static const engine::FieldTable table = F::Table({
        F::Member<&CoinButton::button>("button"),
        F::Member<&CoinButton::coins>("coins"),
    });
    return table;
}

const engine::FieldTable& DebugConsole::Fields() {
    using F = engine::FieldsOf<DebugConsole>;
    static const engine::FieldTable table = F::Table({
        F::Member<&DebugConsole::nbrOfDebugPresses>("nbrOfDebugPresses"),
        F::Member<&DebugConsole::levelText>("levelText"),
        F::Member<&DebugConsole::coinsText>("coinsText"),
        F::Member<&DebugConsole::closeButton>("closeButton"),
        F::Member<&DebugConsole::levelUpButton>("levelUpButton"),
        F::Member<&DebugConsole::levelDownButton>("levelDownButton"),
        F::Member<&DebugConsole::clearButton>("clearButton"),
        F::Member<&DebugConsole::winButton>("winButton"),
        F::Member<&DebugConsole::loseButton>("loseButton"),
        F::Member<&DebugConsole::coinButtons>("coinButtons"),
    });
    return table;
}

void DebugConsole::Awake() {
    if (closeButton) closeButton->onClick.Add(this, &DebugConsole::OnPressClose);
    if (levelUpButton) levelUpButton->onClick.Add(this, &DebugConsole::LevelUp);
    if (levelDownButton) levelDownButton->onClick.Add(this, &DebugConsole::LevelDown);
    if (clearButton) clearButton->onClick.Add(this, &DebugConsole::ClearSave);
    if (winButton) winButton->onClick.Add(this, &DebugConsole::Win);
    if (loseButton) loseButton->onClick.Add(this, &DebugConsole::Lose);
    // Brings win and lose in line with the flag whatever state they were authored in; a game start
    // heard before this first Awake is kept.
    SetPlaying(playing_);
    for (const CoinButton& c : coinButtons) {
        if (!c.button) continue;
        // Captured by value below, because c is out of scope by the time the button is clicked.
        const long amount = long(c.coins);
        c.button->onClick.Add([this, amount] { AddCoins(amount); }, this);
    }
}

void DebugConsole::OnDebugConsoleButtonPress() {
    ++nbrOfDebugPresses;
    // The tenth press still returns here and the eleventh opens the panel. Closing does not reset
    // the count, so after that a single press reopens it.
    if (nbrOfDebugPresses < 11) return;
    gameObject().SetActive(true);
    // The save may have changed while the panel was closed, so the labels are refreshed on each
    // opening.
    UpdateDebugUI();
}

void DebugConsole::OnPressClose() { gameObject().SetActive(false); }

void DebugConsole::SetNextLevel(bool _b) {
    if (!SaveManager::saveContainer) return;
    int32_t& level = SaveManager::saveContainer->progression.level;
    // Stepping down stops at firstLevel: there the number stays, though the labels and the save
    // still run.
    if (_b) SaveManager::saveContainer->progression.AdvanceLevel();
    else if (level > Vorrel::SaveContainer::Progression::firstLevel) --level;
    UpdateDebugUI();
    SaveManager::Save(true);
}

void DebugConsole::AddCoins(long _coins) {
    if (!SaveManager::saveContainer) return;
    // Credit holds the balance at 0 or above, so removing 500 from a balance of 200 leaves 0.
    Vorrel::Coins::Credit(_coins, true);
    UpdateDebugUI();
}

void DebugConsole::ClearSave() {
    SaveManager::Clear();
    // Has to follow Clear, so that the forced save writes the record as it stands after the wipe.
    SaveManager::Save(true);
    UpdateDebugUI();
}

void DebugConsole::UpdateDebugUI() {
    if (!SaveManager::saveContainer) return;
    const auto& p = SaveManager::saveContainer->progression;
    if (levelText) levelText->text = "Level " + std::to_string(p.level);
    if (coinsText) coinsText->text = "Coins " + std::to_string(p.coins);
}

void DebugConsole::EndLevel(bool victory) {
    // Without a GameManager the flag is left up, so a later press can still end the game.
    if (!playing_ || !Vorrel::GameManager::Instance) return;
    SetPlaying(false);  // one end per game, even if the hub's event is slow to come back
    Vorrel::GameManager::Instance->EndGame(victory);
}

void DebugConsole::SetPlaying(bool playing) {
    playing_ = playing;
    if (winButton) winButton->interactable = playing;
    if (loseButton) loseButton->interactable = playing;
}

const engine::FieldTable& DebugConsoleButton::Fields() {
    using F = engine::FieldsOf<DebugConsoleButton>;
    static const engine::FieldTable table = F::Table({F::Member<&DebugConsoleButton::console>("console")});
    return table;
}

void DebugConsoleButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &DebugConsoleButton::Pressed);
    // Subscribed from this object because the panel's own Awake waits until it is first opened,
    // which may be after a game has started.
    Vorrel::GameManager::OnGameStart.Add(this, &DebugConsoleButton::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Add(this, &DebugConsoleButton::GameManager_OnGameEnd);
}

void DebugConsoleButton::OnDestroy() {
    // The hub's events are class-wide and can outlive this component, so both handlers must come
    // off or they would be called on a destroyed object.
    Vorrel::GameManager::OnGameStart.Remove(this, &DebugConsoleButton::GameManager_OnGameStart);
    Vorrel::GameManager::OnGameEnd.Remove(this, &DebugConsoleButton::GameManager_OnGameEnd);
}

void DebugConsoleButton::GameManager_OnGameStart() {
    if (console) console->SetPlaying(true);
}

void DebugConsoleButton::GameManager_OnGameEnd(bool /*victory*/) {
    if (console) console->SetPlaying(false);
}

void DebugConsoleButton::Pressed() {
    if (console) console->OnDebugConsoleButtonPress();
}
