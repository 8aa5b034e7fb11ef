// The level catalogue: flat list, world walk, effective progression type.

#include "app/GameSetup.h"
#include "core/LevelSettings.h"
#include "engine/content/AssetCache.h"
#include "core/SaveManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Vorrel;
using T = LevelSettings::LevelProgressionType;
using LT = LevelSettings::LevelType;

namespace {

// Checks how the catalogue turns the saved level number into a level, a world position and a
// progression type. The level comes from the static save record, so the constructor makes a fresh
// one and the destructor drops it. Tests fill the lists with Sub and Worlds, choose a type, let
// CheckHasLevels settle it, then set a level and ask. The engine is declared first and so
// destroyed last, after the templates and settings that depend on it. The final test does the same
// with the game's own content files.
struct CatalogueTest : ::testing::Test {
    engine::Engine e;
    std::vector<engine::TemplateObject> templates;
    LevelSettings settings;

    CatalogueTest() {
        e.log().echoProblems = false;
        SaveManager::NewContainer();
    }
    ~CatalogueTest() override { SaveManager::saveContainer.reset(); }

    LevelSettings::SubLevel Sub(const std::string& name, LT type = LT::Normal) {
        // Held in the vector so that the entry's lazy reference stays good for the whole test. The
        // fixed colour below is the one the background test expects.
        templates.push_back(engine::GameObject::CreateTemplate(name));
        return {engine::LazyTemplate(templates.back().get()), type, {0.1f, 0.2f, 0.3f, 1.0f}};
    }
    // Replaces the whole world list. Names count from zero: {3, 2} gives w0s0 to w0s2, then w1s0
    // and w1s1. A count of 0 makes an empty world.
    void Worlds(std::initializer_list<int> counts) {
        settings.worldLevels.clear();
        int w = 0;
        for (int c : counts) {
            LevelSettings::WorldLevel world;
            for (int i = 0; i < c; ++i) world.subLevels.push_back(Sub("w" + std::to_string(w) + "s" + std::to_string(i)));
            settings.worldLevels.push_back(world);
            ++w;
        }
    }
    void SetLevel(int level) { SaveManager::saveContainer->progression.level = level; }
    std::string Built() {
        engine::GameObject* g = settings.GetLevel();
        // A null level becomes "none", so a failed lookup shows up as a plain mismatch and not a
        // crash.
        return g ? g->name : "none";
    }
};

}  // namespace

TEST_F(CatalogueTest, FlatListRepeats) {
    settings.levelProgressionTypeOnGameplay = T::Bar;
    settings.simpleLevels = {Sub("a"), Sub("b"), Sub("c")};
    // This call also stores the effective type, so it comes before the first GetLevel.
    ASSERT_TRUE(settings.CheckHasLevels());
    const char* expected[] = {"a", "b", "c", "a", "b"};
    for (int level = 1; level <= 5; ++level) {
        SetLevel(level);
        // Level 4 has three levels before it, which is one full round of the list, so it is "a"
        // again.
        EXPECT_EQ(Built(), expected[level - 1]) << "level " << level;
    }
}

TEST_F(CatalogueTest, WorldWalkCountsWorldsThroughCycles) {
    struct Case {
        std::vector<int> worlds;
        int level;
        // Fields in order: the world number, counted from 1 and growing with every cycle, then the
        // index in the list and the step in that world. For {3, 2} at level 6, five levels come
        // before it, one full cycle of two worlds, so the result is world number 3, index 0, step
        // 0. For {1, 0} at the top level the number would be 2 * 2147483646 + 1, which does not
        // fit an int and is held.
        LevelSettings::WorldPosition at;
    } cases[] = {
        {{3, 2}, 1, {1, 0, 0}}, {{3, 2}, 2, {1, 0, 1}}, {{3, 2}, 3, {1, 0, 2}}, {{3, 2}, 4, {2, 1, 0}},
        {{3, 2}, 5, {2, 1, 1}}, {{3, 2}, 6, {3, 0, 0}}, {{3, 2}, 7, {3, 0, 1}},
        {{5, 5, 5}, 16, {4, 0, 0}},          // three worlds of five: the fourth world is the first again
        {{2, 0, 2}, 3, {3, 2, 0}},           // an empty world is passed over but counted
        {{2, 0, 2}, 5, {4, 0, 0}},
        {{3, 2}, 0, {1, 0, 0}},              // below 1
        {{1}, 1000000, {1000000, 0, 0}},     // large numbers are fine
        {{3, 2}, std::numeric_limits<int>::min(), {1, 0, 0}},  // once overflowed computing level - 1
        {{1}, std::numeric_limits<int>::max(), {std::numeric_limits<int>::max(), 0, 0}},
        {{1, 0}, std::numeric_limits<int>::max(), {std::numeric_limits<int>::max(), 0, 0}},  // empty worlds outrun it: held
    };
    for (const Case& c : cases) {
        settings.worldLevels.clear();
        // Default sub-levels without templates are enough, since the walk goes by their counts.
        for (int n : c.worlds) settings.worldLevels.push_back({std::vector<LevelSettings::SubLevel>(size_t(n))});
        LevelSettings::WorldPosition p = settings.Walk(c.level);
        EXPECT_EQ(p.worldNumber, c.at.worldNumber) << "level " << c.level;
        EXPECT_EQ(p.worldIndex, c.at.worldIndex) << "level " << c.level;
        EXPECT_EQ(p.stepIndex, c.at.stepIndex) << "level " << c.level;
    }
}

TEST_F(CatalogueTest, EffectiveTypeComesFromTheScreensOrTheStoredValue) {
    struct Case {
        T onStart, onGameplay, stored, effective;
        bool hasLevels;
    } cases[] = {
        {T::Bar, T::Step, T::None, T::Step, true},   // Step on either screen wins
        {T::Step, T::None, T::Bar, T::Step, true},
        {T::Bar, T::None, T::None, T::Bar, true},
        {T::None, T::Bar, T::Step, T::Bar, true},
        {T::None, T::None, T::Bar, T::Bar, true},    // both None: the stored type stays
        {T::None, T::None, T::None, T::None, false}, // nothing: "ProgressionTypeNotSupported"
    };
    // Both lists are filled, so in the cases below a false result can come only from the type
    // being None.
    settings.simpleLevels = {Sub("a")};
    Worlds({1});
    for (const Case& c : cases) {
        settings.levelProgressionTypeOnStartScreen = c.onStart;
        settings.levelProgressionTypeOnGameplay = c.onGameplay;
        // Set anew for each case, because CheckHasLevels overwrites it with the effective type.
        settings.levelProgressionType = c.stored;
        EXPECT_EQ(settings.CheckHasLevels(), c.hasLevels);
        EXPECT_EQ(settings.levelProgressionType, c.effective);
    }
    settings.simpleLevels.clear();
    // The last case left both screens at None, so this stored Bar is the type in effect.
    settings.levelProgressionType = T::Bar;
    EXPECT_FALSE(settings.CheckHasLevels()) << "Bar with an empty list";
    settings.levelProgressionTypeOnGameplay = T::Step;
    // The second world has two sub-levels, yet the check fails on the empty first one.
    Worlds({0, 2});
    EXPECT_FALSE(settings.CheckHasLevels()) << "Step needs sub-levels in the first world";
}

TEST_F(CatalogueTest, StepLevelsAndTypesFollowTheWalk) {
    settings.levelProgressionTypeOnGameplay = T::Step;
    Worlds({3, 2});
    // Level 5 has four levels before it; three fill the first world, so it is step 1 of the
    // second, the one marked here.
    settings.worldLevels[1].subLevels[1].levelType = LT::Boss;
    ASSERT_TRUE(settings.CheckHasLevels());
    SetLevel(5);
    EXPECT_EQ(Built(), "w1s1");
    EXPECT_EQ(settings.GetCurrentLevelType(), LT::Boss);
    // The argument is a step index inside the world of the saved level, here the second world.
    EXPECT_EQ(settings.GetLevelTypeOnStepLevel(1), LT::Boss);
    EXPECT_EQ(settings.GetLevelTypeOnStepLevel(0), LT::Normal);
    EXPECT_EQ(settings.GetCurrentWorldNumber(), 2);
    EXPECT_EQ(settings.GetCurrentWorldIndex(), 1);
    EXPECT_EQ(settings.GetCurrentStepLevelWorldIndex(), 1);
}

TEST_F(CatalogueTest, EmptyWorldListLogsAndReturnsDefaults) {
    std::vector<std::string> errors;
    e.log().AddListener([&](engine::LogLevel, std::string_view t) { errors.emplace_back(t); });
    // Each getter logs one line of its own, so the order of these calls fixes the order of the
    // expected list.
    EXPECT_EQ(settings.GetCurrentWorldNumber(), 1);
    EXPECT_EQ(settings.GetCurrentWorldIndex(), 0);
    EXPECT_EQ(settings.GetCurrentStepLevelWorldIndex(), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"No found the current World.", "No found the current World index.",
                                                "No found the current Step Level World index."}));
}

TEST_F(CatalogueTest, BackgroundColourIsAppliedOnlyWhenAsked) {
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    // A copy taken before any level is built, to compare with after the first GetLevel.
    const glm::vec4 authored = camera.backgroundColor;
    settings.levelProgressionTypeOnGameplay = T::Bar;
    settings.simpleLevels = {Sub("a")};
    settings.CheckHasLevels();
    settings.GetLevel();
    EXPECT_EQ(camera.backgroundColor, authored);
    settings.hasChangingBackgrounds = true;
    settings.GetLevel();
    EXPECT_EQ(camera.backgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST(ShippedCatalogue, FlatListAndWorldWalkWorkOnTheGamesContent) {
    engine::Engine e;
    e.log().echoProblems = false;
    // Content types are registered before the cache is asked to load a settings file.
    GameSetup::RegisterContent(e);
    engine::AssetCache& assets = e.Module<engine::AssetCache>();
    assets.SetRoot(std::string(TUNNIX_SOURCE_DIR) + "/content");
    const LevelSettings* flat = assets.Get<LevelSettings>("settings/LevelSettings.json");
    const LevelSettings* worlds = assets.Get<LevelSettings>("settings/LevelSettingsWorlds.json");
    ASSERT_TRUE(flat && worlds);
    SaveManager::NewContainer();
    ASSERT_TRUE(flat->CheckHasLevels());
    ASSERT_TRUE(worlds->CheckHasLevels());
    std::vector<std::string> flatNames, worldNames;
    // The numbers sit at the seams: the start, the last two mazes, the first and last demo, and
    // the wrap. The list has 34 levels, so 35 is the first again; in worlds, seven have been
    // passed by then, hence w8.
    for (int level : {1, 2, 29, 30, 31, 34, 35}) {
        SaveManager::saveContainer->progression.level = level;
        flatNames.push_back(flat->GetLevel()->name);
        worldNames.push_back(worlds->GetLevel()->name + " w" + std::to_string(worlds->GetCurrentWorldNumber()));
    }
    // The thirty maze levels, then the demo levels; in worlds, six of five mazes, then the demos.
    EXPECT_EQ(flatNames, (std::vector<std::string>{"First Slide", "Round the Corner", "Summit", "Grand Finale",
                                                   "Demo Walk", "Demo Board", "First Slide"}));
    EXPECT_EQ(worldNames, (std::vector<std::string>{"First Slide w1", "Round the Corner w1", "Summit w6",
                                                    "Grand Finale w6", "Demo Walk w7", "Demo Board w7",
                                                    "First Slide w8"}));
    // The record is static and there is no fixture here to drop it.
    SaveManager::saveContainer.reset();
}
