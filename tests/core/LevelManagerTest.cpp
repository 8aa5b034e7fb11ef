// The level lifecycle: build before the first frame, advance on victory, rebuild on reset.

#include "CoreFixture.h"
#include "core/LevelManager.h"

using namespace Vorrel;
using T = LevelSettings::LevelProgressionType;

namespace {

// Runs the level manager through boot, victory, defeat and reset against a catalogue of three
// small templates. The constructor fills the flat list and counts level-created events; a test may
// then change the settings or the saved level before Boot starts the manager. After that, games
// are ended and reset through the hub, and Built tells what stands in the container. The event is
// static, so its handler, which captures the fixture, is removed in the destructor.
struct LevelManagerTest : CoreFixture {
    std::vector<engine::TemplateObject> templates;
    LevelSettings settings;
    LevelManager* manager = nullptr;
    engine::GameObject* container = nullptr;
    int created = 0;
    engine::EventToken createdToken;

    LevelManagerTest() {
        for (const char* name : {"Level A", "Level B", "Level C"}) {
            // The vector holds the templates; the catalogue entry is made from a plain pointer to
            // one, so they must stay here for the whole test.
            templates.push_back(engine::GameObject::CreateTemplate(name));
            engine::GameObject::Create("floor", &templates.back()->transform());
            settings.simpleLevels.push_back({engine::LazyTemplate(templates.back().get())});
        }
        // Bar selects the flat list, so the worlds play no part unless a test changes this.
        settings.levelProgressionTypeOnGameplay = T::Bar;
        createdToken = GameManager::OnLevelCreated.Add([this] { ++created; });
    }
    ~LevelManagerTest() override { GameManager::OnLevelCreated.Remove(createdToken); }

    void Boot() {
        Hub();
        container = &engine::GameObject::Create("GameContainer");
        engine::GameObject& o = engine::GameObject::Create("LevelManager");
        manager = &o.AddComponent<LevelManager>();
        // Settings and container must both be set before the frame below, which has the level
        // built.
        manager->levelSettings = &settings;
        manager->gameContainer = container->transform();
        Frames(1);
    }
    std::string Built() {
        // Any count but one is returned as text, so a leftover or missing level fails with a
        // readable value such as "2 children".
        if (container->transform().childCount() != 1) return std::to_string(container->transform().childCount()) + " children";
        return container->transform().GetChild(0).gameObject().name;
    }
};

}  // namespace

TEST_F(LevelManagerTest, BuildsTheSavedLevelBeforeTheFirstFrame) {
    SaveManager::saveContainer->progression.level = 2;
    Boot();
    EXPECT_EQ(Built(), "Level B");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(LevelManager::Instance.Get(), manager);
    // The level line is searched for because the trace also holds other kinds of lines.
    auto level = std::find_if(trace.begin(), trace.end(), [](auto& l) { return l["kind"] == "level"; });
    ASSERT_NE(level, trace.end());
    EXPECT_EQ((*level)["name"], "Level B");
    EXPECT_EQ((*level)["level"], 2);
}

TEST_F(LevelManagerTest, VictoryAdvancesAndForcesTheSaveDefeatRebuildsTheSameLevel) {
    Boot();
    // The rebuilt level has the same name, so only a reference that turns false with its object
    // can show that the old copy went.
    engine::Ref<engine::GameObject> first = container->transform().GetChild(0).gameObject();
    Hub().EndGame(false);
    Hub().ResetGame(false);
    EXPECT_EQ(Built(), "Level A");
    EXPECT_FALSE(first) << "a fresh copy, nothing of the old level survives";
    EXPECT_FALSE(std::filesystem::exists(dir / "Save.s")) << "a defeat writes nothing";

    engine::GameObject::Create("coin", &container->transform());  // put there during play
    Hub().EndGame(true);
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 2);
    EXPECT_NE(ReadFile(dir / "Save.s").find("<level>2</level>"), std::string::npos) << "forced save at once";
    EXPECT_EQ(Built(), "2 children") << "the won level stays on screen until the reset";
    Hub().ResetGame(true);
    EXPECT_EQ(Built(), "Level B") << "the coin went with the old level";
    // One build at boot, one after the defeat and one after the victory.
    EXPECT_EQ(created, 3);
}

TEST_F(LevelManagerTest, AnEmptyCatalogueWarnsAndKeepsWhatIsBuilt) {
    Boot();
    // Emptied after Boot; the manager points at these settings, so the next reset meets the empty
    // list.
    settings.simpleLevels.clear();
    Take();
    Hub().ResetGame(false);
    // A second reset shows that the warning comes each time, not once per run.
    Hub().ResetGame(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"warning: Empty level List in Level Settings",
                                                "warning: Empty level List in Level Settings"}));
    EXPECT_EQ(Built(), "Level A");
    EXPECT_EQ(created, 1);
}

TEST_F(LevelManagerTest, WorldFieldsFollowTheStoredStepTypeFromTheSecondBuild) {
    settings.simpleLevels.clear();
    settings.levelProgressionTypeOnGameplay = T::Step;
    LevelSettings::WorldLevel w1, w2;
    w1.subLevels = {{engine::LazyTemplate(templates[0].get())}, {engine::LazyTemplate(templates[1].get())}};
    w2.subLevels = {{engine::LazyTemplate(templates[2].get())}};
    settings.worldLevels = {w1, w2};
    // World one holds levels 1 and 2, so level 3 is the first step of world two: number 2, index
    // 1, step 0.
    SaveManager::saveContainer->progression.level = 3;
    Boot();
    EXPECT_EQ(Built(), "Level C");
    EXPECT_EQ(manager->currentWorldNumber, 0) << "the stored type was not Step yet on the first build";
    Hub().ResetGame(false);
    EXPECT_EQ(manager->currentWorldNumber, 2);
    EXPECT_EQ(manager->currentWorldIndex, 1);
    EXPECT_EQ(manager->currentStepLevelWorldIndex, 0);
}

// A save at the last level used to wrap to a negative level on the next win (and the catalogue's
// index computed from it overflowed): the win is saved as the last level again.
TEST_F(LevelManagerTest, AWinAtTheLastLevelIsSavedAsTheLastLevel) {
    SaveManager::saveContainer->progression.level = SaveContainer::Progression::lastLevel;
    Boot();
    // 2147483646 levels come before it, a multiple of 3, which gives index 0.
    EXPECT_EQ(Built(), "Level A") << "2147483647 is the first of its cycle of three";
    Hub().EndGame(true);
    EXPECT_EQ(SaveManager::saveContainer->progression.level, SaveContainer::Progression::lastLevel);
    EXPECT_NE(ReadFile(dir / "Save.s").find("<level>2147483647</level>"), std::string::npos);
    Hub().ResetGame(true);
    EXPECT_EQ(Built(), "Level A");
}
