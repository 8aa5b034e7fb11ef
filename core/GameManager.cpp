/*
 * Turns hub calls into class-wide events, recording a trace entry before raising so the trace
 * shows the moment ahead of what its handlers do. Awake decides which hub stays.
 */
#include "core/GameManager.h"

#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Vorrel {

engine::Ref<GameManager> GameManager::Instance;
engine::Event<> GameManager::OnGameStart;
engine::Event<bool> GameManager::OnGameEnd;
engine::Event<bool> GameManager::OnGameReset;
engine::Event<> GameManager::OnLevelCreated;

namespace {
void TraceHub(const char* name, const bool* victory) {
    // Without an engine the trace is skipped, but the caller still raises its event.
    if (!engine::Engine::Instance) return;
    nlohmann::json fields = nlohmann::json::object();
    if (victory) fields["victory"] = *victory;
    engine::Engine::Instance->trace().Record("hub", name, fields);
}
}  // namespace

void GameManager::Awake() {
    // Tested before Instance is set, so a hub created too early does not take the place of the one
    // made after booting.
    if (!SaveManager::saveContainer) {
        engine::SceneManager::Current()->LoadScene(0);
        return;
    }
    if (Instance) {
        engine::Destroy(*this);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameManager::StartGame() {
    TraceHub("OnGameStart", nullptr);
    OnGameStart.Raise();
}

void GameManager::EndGame(bool success) {
    TraceHub("OnGameEnd", &success);
    OnGameEnd.Raise(success);
}

void GameManager::ResetGame(bool succes) {
    TraceHub("OnGameReset", &succes);
    OnGameReset.Raise(succes);
}

void GameManager::LevelCreated() {
    TraceHub("OnLevelCreated", nullptr);
    OnLevelCreated.Raise();
}

}  // namespace Vorrel
