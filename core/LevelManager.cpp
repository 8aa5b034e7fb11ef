#include "core/LevelManager.h"

#include "core/GameManager.h"
#include "core/LevelOverride.h"
#include "core/SaveManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Vorrel {

engine::Ref<LevelManager> LevelManager::Instance;

const engine::FieldTable& LevelManager::Fields() {
    using F = engine::FieldsOf<LevelManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LevelManager::levelSettings>("levelSettings"),
        F::Member<&LevelManager::gameContainer>("gameContainer"),
    });
    return table;
}

void LevelManager::Awake() { Instance = this; }

void LevelManager::Start() {
    // Never unsubscribed: the game scenes live for the whole run (dead targets are skipped).
    GameManager::OnGameStart.Add(this, &LevelManager::OnGameStart);
    GameManager::OnGameEnd.Add(this, &LevelManager::OnGameEnd);
    GameManager::OnGameReset.Add(this, &LevelManager::CreateCurrentLevel);
    CreateCurrentLevel(false);
}

void LevelManager::CreateCurrentLevel(bool /*isVictory*/) {
    // Without a save record the game scene was opened first and the boot scene is on its way
    // (the hub asked for it): there is no level number to build for.
    if (!SaveManager::saveContainer) return;
    // A level given on the command line is built for every game, whatever the catalogue says.
    const engine::GameObject* tpl = LevelOverride::Find();
    if (!tpl && !levelSettings) {
        engine::Log::Error("object \"" + gameObject().name + "\": LevelManager has no levelSettings; no level is built");
        return;
    }
    if (levelSettings && levelSettings->levelProgressionType == LevelSettings::LevelProgressionType::Step) {
        currentWorldNumber = levelSettings->GetCurrentWorldNumber();
        currentWorldIndex = levelSettings->GetCurrentWorldIndex();
        currentStepLevelWorldIndex = levelSettings->GetCurrentStepLevelWorldIndex();
    }
    const bool catalogued = levelSettings && levelSettings->CheckHasLevels();
    if (!tpl && !catalogued) {
        engine::Log::Warning("Empty level List in Level Settings");
        return;
    }
    DestroyPastLevel();
    if (!tpl) tpl = LevelOverride::Latest(levelSettings->GetLevel());
    if (!tpl) {
        // A level that was named but did not build has reported its errors already.
        engine::Engine* e = engine::Engine::Instance;
        if (!e || e->scenes().failedLoad().empty()) engine::Log::Warning("Empty level List in Level Settings");
        return;
    }
    engine::Transform* container = gameContainer.Get();
    currentLevelTemplate = tpl;
    engine::Instantiate(*tpl, container);
    if (engine::Engine* e = engine::Engine::Instance) {
        e->trace().Record("level", tpl->name,
                          {{"level", SaveManager::saveContainer ? SaveManager::saveContainer->progression.level : 0},
                           {"world", currentWorldNumber},
                           {"step", currentStepLevelWorldIndex}});
    }
    if (GameManager::Instance) GameManager::Instance->LevelCreated();
}

void LevelManager::DestroyPastLevel() {
    engine::Transform* container = gameContainer.Get();
    if (!container) return;
    // The child count is read again on each pass, so the loop relies on DestroyImmediate taking
    // the child out of the container at once; a deferred destroy would never let it end.
    while (container->childCount() > 0)
        engine::DestroyImmediate(container->GetChild(container->childCount() - 1).gameObject());
}

void LevelManager::ProgressToNextLevel() {
    if (!SaveManager::saveContainer) return;
    SaveManager::saveContainer->progression.AdvanceLevel();
    SaveManager::Save(true);
}

void LevelManager::OnGameEnd(bool isVictory) {
    if (isVictory) ProgressToNextLevel();
}

LevelSettings::LevelType LevelManager::GetLevelTypeOnStepLevel(int i) const {
    return levelSettings ? levelSettings->GetLevelTypeOnStepLevel(i) : LevelSettings::LevelType::Normal;
}

LevelSettings::LevelType LevelManager::GetCurrentLevelType() const {
    return levelSettings ? levelSettings->GetCurrentLevelType() : LevelSettings::LevelType::Normal;
}

}  // namespace Vorrel
