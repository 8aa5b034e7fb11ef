#include "core/LevelSettings.h"

#include "core/SaveManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace Vorrel {

using engine::Log;

int LevelSettings::SavedLevel() {
    return SaveManager::saveContainer ? SaveManager::saveContainer->progression.level : 1;
}

bool LevelSettings::WorldsHaveLevels() const {
    for (const WorldLevel& w : worldLevels)
        if (!w.subLevels.empty()) return true;
    return false;
}

// Worlds repeat in a cycle while the world number keeps counting; empty worlds are passed over
// but counted. Level numbers below 1 give the first step of the first world.
LevelSettings::WorldPosition LevelSettings::Walk(int level) const {
    WorldPosition p;
    if (!WorldsHaveLevels()) return p;
    long remainder = std::max(0, level - 1);
    // Whole cycles are skipped arithmetically so that huge level numbers cost nothing.
    long perCycle = 0;
    for (const WorldLevel& w : worldLevels) perCycle += long(w.subLevels.size());
    long cycles = remainder / perCycle;
    remainder -= cycles * perCycle;
    p.worldNumber = int(1 + cycles * long(worldLevels.size()));
    size_t index = 0;
    while (remainder - long(worldLevels[index].subLevels.size()) >= 0) {
        remainder -= long(worldLevels[index].subLevels.size());
        index = index + 1 == worldLevels.size() ? 0 : index + 1;
        ++p.worldNumber;
    }
    p.worldIndex = int(index);
    p.stepIndex = int(remainder);
    return p;
}

int LevelSettings::GetCurrentWorldNumber() const {
    if (worldLevels.empty()) {
        Log::Error("No found the current World.");
        return 1;
    }
    return Walk(SavedLevel()).worldNumber;
}

int LevelSettings::GetCurrentWorldIndex() const {
    if (worldLevels.empty()) {
        Log::Error("No found the current World index.");
        return 0;
    }
    return Walk(SavedLevel()).worldIndex;
}

int LevelSettings::GetCurrentStepLevelWorldIndex() const {
    if (worldLevels.empty()) {
        Log::Error("No found the current Step Level World index.");
        return 0;
    }
    return Walk(SavedLevel()).stepIndex;
}

bool LevelSettings::CheckHasLevels() {
    using T = LevelProgressionType;
    if (levelProgressionTypeOnStartScreen == T::Step || levelProgressionTypeOnGameplay == T::Step)
        levelProgressionType = T::Step;
    else if (levelProgressionTypeOnStartScreen != T::None)
        levelProgressionType = levelProgressionTypeOnStartScreen;
    else if (levelProgressionTypeOnGameplay != T::None)
        levelProgressionType = levelProgressionTypeOnGameplay;

    switch (levelProgressionType) {
        case T::Step:
            return !worldLevels.empty() && !worldLevels.front().subLevels.empty();
        case T::Bar: return !simpleLevels.empty();
        case T::None: break;
    }
    Log::Warning("ProgressionTypeNotSupported");
    return false;
}

const LevelSettings::SubLevel* LevelSettings::CurrentSubLevel() const {
    if (levelProgressionType == LevelProgressionType::Step) {
        if (!WorldsHaveLevels()) return nullptr;
        WorldPosition p = Walk(SavedLevel());
        return &worldLevels[size_t(p.worldIndex)].subLevels[size_t(p.stepIndex)];
    }
    if (simpleLevels.empty()) return nullptr;
    // A level number below 1 never comes from the save; it maps to the first entry, not past it.
    long l = std::max(0, SavedLevel() - 1);
    return &simpleLevels[size_t(l % long(simpleLevels.size()))];
}

engine::GameObject* LevelSettings::GetLevel() {
    const SubLevel* s = CurrentSubLevel();
    if (!s) return nullptr;
    if (hasChangingBackgrounds)
        if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = s->backGroundColor;
    return s->level.Get();
}

LevelSettings::LevelType LevelSettings::GetCurrentLevelType() const {
    const SubLevel* s = CurrentSubLevel();
    return s ? s->levelType : LevelType::Normal;
}

LevelSettings::LevelType LevelSettings::GetLevelTypeOnStepLevel(int i) const {
    if (levelProgressionType != LevelProgressionType::Step) return GetCurrentLevelType();
    if (!WorldsHaveLevels()) return LevelType::Normal;
    const WorldLevel& w = worldLevels[size_t(Walk(SavedLevel()).worldIndex)];
    if (i < 0 || size_t(i) >= w.subLevels.size()) return LevelType::Normal;
    return w.subLevels[size_t(i)].levelType;
}

}  // namespace Vorrel
