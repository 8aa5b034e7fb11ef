#pragma once
// LevelSettings: the level catalogue. It turns the saved level number into the level template
// to build, either from a flat list that repeats forever (progress bar) or by walking a cycle of
// worlds, each a short run of sub-levels (steps).

#include "core/GameSettings.h"
#include "engine/content/FieldTable.h"
#include "engine/content/LazyTemplate.h"
#include "engine/content/SettingsAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec4.hpp>
#include <vector>

namespace Vorrel {

class LevelSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kMenuName = "Lumbrix/LevelSettings";
    static constexpr const char* kDefaultAssetName = "LevelSettings";

    enum class LevelProgressionType { None = 0, Bar = 1, Step = 2 };
    enum class LevelType { Normal = 0, Bonus = 1, Boss = 2 };
    friend const engine::EnumTable& EnumNames(LevelProgressionType);
    friend const engine::EnumTable& EnumNames(LevelType);

    struct SubLevel {
        engine::LazyTemplate level;  // built when the level is first played
        LevelType levelType = LevelType::Normal;
        glm::vec4 backGroundColor{0.19f, 0.27f, 0.47f, 1.0f};
        /// The start screen's tutorial for this level (picture, caption and the title's hint);
        /// absent: GameSettings.tutoOnStartScreen.
        eTutoOnScreen tutorial = eTutoOnScreen::FromGameSettings;
        static const engine::FieldTable& Fields();
    };
    struct WorldLevel {
        std::vector<SubLevel> subLevels;
        static const engine::FieldTable& Fields();
    };

    int forceLevel = -1;
    LevelProgressionType levelProgressionTypeOnStartScreen = LevelProgressionType::None;
    LevelProgressionType levelProgressionTypeOnGameplay = LevelProgressionType::None;
    /// The effective type, recomputed by CheckHasLevels (so it may change on a shared asset).
    mutable LevelProgressionType levelProgressionType = LevelProgressionType::None;
    bool hasChangingBackgrounds = false;
    std::vector<SubLevel> simpleLevels;
    std::vector<WorldLevel> worldLevels;
    std::vector<engine::AssetPath> worldEnvironmentSprites;  // one sprite per world

    static const engine::FieldTable& Fields();

    /// Recomputes the effective type; true when a level can be built with it.
    bool CheckHasLevels() const;
    /// The template of the current level (sets the main camera's background when asked to).
    engine::GameObject* GetLevel() const;
    int GetCurrentWorldNumber() const;
    int GetCurrentWorldIndex() const;
    int GetCurrentStepLevelWorldIndex() const;
    LevelType GetLevelTypeOnStepLevel(int i) const;
    LevelType GetCurrentLevelType() const;
    /// The current level's tutorial; FromGameSettings when its entry names none (or there is no level).
    eTutoOnScreen GetCurrentTutorial() const;

    /// Where level number `level` falls in the world cycle. Requires a world with sub-levels.
    struct WorldPosition {
        int worldNumber = 1;
        int worldIndex = 0;
        int stepIndex = 0;
    };
    WorldPosition Walk(int level) const;
    /// True when at least one world has a sub-level, so the walk ends.
    bool WorldsHaveLevels() const;

private:
    const SubLevel* CurrentSubLevel() const;
    static int SavedLevel();
};

}  // namespace Vorrel
