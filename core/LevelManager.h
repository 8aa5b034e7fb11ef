#pragma once
// LevelManager: builds the level for the saved level number under the game container before the
// first frame and again on every game reset; on a victory it advances the level number and forces
// the save. Each rebuild empties the game container completely first.

#include "core/LevelSettings.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Vorrel {

class LevelManager : public engine::Component {
public:
    static engine::Ref<LevelManager> Instance;

    /// The catalogue (a shared settings asset).
    const LevelSettings* levelSettings = nullptr;
    /// Parent of the built level; other parts may put run-time objects under it too.
    engine::Ref<engine::Transform> gameContainer;
    int currentWorldNumber = 0;
    int currentWorldIndex = 0;
    int currentStepLevelWorldIndex = 0;
    /// The template the level now in the container was built from (owned by the asset cache),
    /// or null before the first build; tools read it to know which level is being played.
    const engine::GameObject* currentLevelTemplate = nullptr;

    void CreateCurrentLevel(bool isVictory);
    void DestroyPastLevel();
    void ProgressToNextLevel();
    void OnGameStart() {}
    void OnGameEnd(bool isVictory);
    LevelSettings::LevelType GetLevelTypeOnStepLevel(int i) const;
    LevelSettings::LevelType GetCurrentLevelType() const;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vorrel
