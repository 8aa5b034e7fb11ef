/*
 * Turns the saved level number into a catalogue entry and answers questions about world, step,
 * type and tutorial from that same number. Walk does the arithmetic for worlds; CurrentSubLevel
 * chooses between worlds and the flat list, and the template, tutorial and type getters build on
 * it. That choice follows the effective progression type, so CheckHasLevels should run first, as
 * the level manager does before GetLevel. No position is cached: each query reads the save record
 * again.
 */
#include "core/LevelSettings.h"

#include "core/SaveManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vorrel {

using engine::Log;

const engine::EnumTable& EnumNames(LevelSettings::LevelProgressionType) {
    static const engine::EnumTable table{"LevelProgressionType", {{"None", 0}, {"Bar", 1}, {"Step", 2}}};
    return table;
}

const engine::EnumTable& EnumNames(LevelSettings::LevelType) {
    static const engine::EnumTable table{"LevelType", {{"Normal", 0}, {"Bonus", 1}, {"Boss", 2}}};
    return table;
}

const engine::FieldTable& LevelSettings::SubLevel::Fields() {
    using F = engine::FieldsOf<SubLevel>;
    static const engine::FieldTable table = F::Table({
        F::Member<&SubLevel::level>("level"),
        F::Member<&SubLevel::levelType>("levelType"),
        F::Member<&SubLevel::backGroundColor>("backGroundColor"),
        F::Member<&SubLevel::tutorial>("tutorial"),
    });
    return table;
}

const engine::FieldTable& LevelSettings::WorldLevel::Fields() {
    using F = engine::FieldsOf<WorldLevel>;
    static const engine::FieldTable table = F::Table({F::Member<&WorldLevel::subLevels>("subLevels")});
    return table;
}

const engine::FieldTable& LevelSettings::Fields() {
    using F = engine::FieldsOf<LevelSettings>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LevelSettings::forceLevel>("forceLevel"),
        F::Member<&LevelSettings::levelProgressionTypeOnStartScreen>("levelProgressionTypeOnStartScreen"),
        F::Member<&LevelSettings::levelProgressionTypeOnGameplay>("levelProgressionTypeOnGameplay"),
        F::Member<&LevelSettings::levelProgressionType>("levelProgressionType"),
        F::Member<&LevelSettings::hasChangingBackgrounds>("hasChangingBackgrounds"),
        F::Member<&LevelSettings::simpleLevels>("simpleLevels"),
        F::Member<&LevelSettings::worldLevels>("worldLevels"),
        F::Member<&LevelSettings::worldEnvironmentSprites>("worldEnvironmentSprites"),
    });
    return table;
}

// Without a save record the answer is level 1, so the getters work before one is loaded.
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
    // With no sub-level at all, perCycle below would be zero and the division undefined; the
    // default position is returned instead.
    WorldPosition p;
    if (!WorldsHaveLevels()) return p;
    // Widened before subtracting, so the lowest int cannot overflow.
    int64_t remainder = std::max<int64_t>(0, int64_t(level) - 1);
    // Whole cycles are skipped arithmetically so that huge level numbers cost nothing.
    int64_t perCycle = 0;
    for (const WorldLevel& w : worldLevels) perCycle += int64_t(w.subLevels.size());
    // Example: worlds of 3, 0 and 2 steps, level 10. The remainder is 9 and perCycle 5, so one
    // whole cycle goes, leaving remainder 4 at world number 4. The first world takes 3, the empty
    // one none, and the walk stops at world number 6, index 2, step 1.
    int64_t cycles = remainder / perCycle;
    remainder -= cycles * perCycle;
    int64_t worldNumber = 1 + cycles * int64_t(worldLevels.size());
    size_t index = 0;
    // Less than one cycle is left, so this ends within a single pass. It stops only in a world
    // with more steps than the remainder, which keeps stepIndex a valid index.
    while (remainder - int64_t(worldLevels[index].subLevels.size()) >= 0) {
        remainder -= int64_t(worldLevels[index].subLevels.size());
        index = index + 1 == worldLevels.size() ? 0 : index + 1;
        ++worldNumber;
    }
    // Empty worlds count too, so the world number can outrun the level number: held, not wrapped.
    p.worldNumber = int(std::min<int64_t>(worldNumber, std::numeric_limits<int>::max()));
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

bool LevelSettings::CheckHasLevels() const {
    using T = LevelProgressionType;
    // Step on either screen wins over Bar; otherwise the start screen's type goes before the
    // gameplay one. With None on both, the value already in the field stands.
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
    // Bar and None both use the flat list. The result points into the catalogue's own vectors, so
    // changing them can leave it dangling.
    if (levelProgressionType == LevelProgressionType::Step) {
        if (!WorldsHaveLevels()) return nullptr;
        WorldPosition p = Walk(SavedLevel());
        return &worldLevels[size_t(p.worldIndex)].subLevels[size_t(p.stepIndex)];
    }
    if (simpleLevels.empty()) return nullptr;
    // A level number below 1 never comes from the save; it maps to the first entry, not past it.
    int64_t l = std::max<int64_t>(0, int64_t(SavedLevel()) - 1);
    // With 3 entries, level 5 gives l = 4 and 4 % 3 = 1, the second entry.
    return &simpleLevels[size_t(l % int64_t(simpleLevels.size()))];
}

engine::GameObject* LevelSettings::GetLevel() const {
    const SubLevel* s = CurrentSubLevel();
    if (!s) return nullptr;
    // The colour is set before the template is fetched, so it changes even when the fetch gives
    // null.
    if (hasChangingBackgrounds)
        if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = s->backGroundColor;
    return s->level.Get();
}

eTutoOnScreen LevelSettings::GetCurrentTutorial() const {
    const SubLevel* s = CurrentSubLevel();
    return s ? s->tutorial : eTutoOnScreen::FromGameSettings;
}

LevelSettings::LevelType LevelSettings::GetCurrentLevelType() const {
    const SubLevel* s = CurrentSubLevel();
    return s ? s->levelType : LevelType::Normal;
}

// Here i counts steps from 0 within the saved level's world, not level numbers. Outside Step it is
// ignored and the current level's type is returned.
LevelSettings::LevelType LevelSettings::GetLevelTypeOnStepLevel(int i) const {
    if (levelProgressionType != LevelProgressionType::Step) return GetCurrentLevelType();
    if (!WorldsHaveLevels()) return LevelType::Normal;
    const WorldLevel& w = worldLevels[size_t(Walk(SavedLevel()).worldIndex)];
    // In a world of 3 steps, i may be 0 to 2; other values count as Normal.
    if (i < 0 || size_t(i) >= w.subLevels.size()) return LevelType::Normal;
    return w.subLevels[size_t(i)].levelType;
}

}  // namespace Vorrel
