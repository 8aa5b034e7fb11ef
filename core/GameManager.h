#pragma once
// GameManager: the game hub. Four class-wide events carry the life of a level: a game starts,
// ends (won or lost), is reset for the next attempt, and a new level was built. The parts of the
// game subscribe to them and never call each other for these moments.
//
// On creation: with no save record loaded yet (a game scene opened first) it sends the game back
// to the boot scene; a second hub removes its own component; otherwise it becomes `Instance` and
// survives scene loads.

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
