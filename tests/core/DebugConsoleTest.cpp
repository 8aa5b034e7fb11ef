// The debug console: the concealed button, level and coin changes forced to disk, the wipe.

#include "CoreFixture.h"
#include "core/DebugConsole.h"
#include "engine/platform/Version.h"

using namespace engine;
using Vorrel::SaveContainer;
using Vorrel::SaveManager;

namespace {

struct DebugConsoleTest : CoreFixture {
    DebugConsole* console = nullptr;
    Button* concealed = nullptr;
    Label* level = nullptr;
    Label* coins = nullptr;
    Button *up = nullptr, *down = nullptr, *wipe = nullptr, *close = nullptr, *minus500 = nullptr;

    DebugConsoleTest() {
        GameObject& canvas = GameObject::Create("Canvas");
        GameObject& panel = GameObject::Create("Panel", &canvas.transform());
        panel.SetActive(false);
        auto button = [&](const char* name) { return &GameObject::Create(name, &panel.transform()).AddComponent<Button>(); };
        level = &GameObject::Create("LevelText", &panel.transform()).AddComponent<Label>();
        coins = &GameObject::Create("CoinsText", &panel.transform()).AddComponent<Label>();
        up = button("Up");
        down = button("Down");
        wipe = button("Wipe");
        close = button("Close");
        minus500 = button("Minus500");
        console = &panel.AddComponent<DebugConsole>();
        console->levelText = *level;
        console->coinsText = *coins;
        console->levelUpButton = *up;
        console->levelDownButton = *down;
        console->clearButton = *wipe;
        console->closeButton = *close;
        console->coinButtons = {{Ref<Button>(*minus500), -500}};
        GameObject& hidden = GameObject::Create("Concealed", &canvas.transform());
        concealed = &hidden.AddComponent<Button>();
        hidden.AddComponent<DebugConsoleButton>().console = *console;
    }
    void Press(int times) {
        for (int i = 0; i < times; ++i) concealed->Click();
    }
    int32_t SavedLevelOnDisk() {
        SaveContainer r;
        std::vector<std::string> w;
        std::string err;
        EXPECT_EQ(SaveContainer::Load(dir / "Save.s", r, w, err), SaveContainer::ReadResult::Ok) << err;
        return r.progression.level;
    }
};

}  // namespace

TEST_F(DebugConsoleTest, TheEleventhPressOpensThePanelAndLaterPressesReopenIt) {
    Press(10);
    EXPECT_FALSE(console->gameObject().activeSelf());
    Press(1);
    ASSERT_TRUE(console->gameObject().activeSelf());
    EXPECT_EQ(level->text, "Level 1");
    EXPECT_EQ(coins->text, "Coins 0");
    close->Click();
    EXPECT_FALSE(console->gameObject().activeSelf());
    Press(1);
    EXPECT_TRUE(console->gameObject().activeSelf()) << "the count is never reset";
    EXPECT_EQ(console->nbrOfDebugPresses, 12);
}

TEST_F(DebugConsoleTest, ChangesGoToTheRecordAndAreForcedToDisk) {
    Press(11);
    down->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 1) << "level 1 stays 1";
    EXPECT_EQ(SavedLevelOnDisk(), 1) << "the save is still forced";
    up->Click();
    up->Click();
    EXPECT_EQ(level->text, "Level 3");
    EXPECT_EQ(SavedLevelOnDisk(), 3) << "every change is written at once, within the throttle window too";
    SaveManager::saveContainer->progression.coins = 120;
    minus500->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.coins, 0) << "never below zero";
    EXPECT_EQ(coins->text, "Coins 0");
}

TEST_F(DebugConsoleTest, WipeWritesAFreshRecordAndRefreshesTheLabels) {
    SaveManager::saveContainer->progression = {5, 999, 17, 3.0f};
    SaveManager::saveContainer->settings.isSoundsOn = false;
    Press(11);
    wipe->Click();
    EXPECT_EQ(level->text, "Level 1");
    EXPECT_EQ(coins->text, "Coins 0");
    SaveContainer fresh;
    fresh.appVersion = TUNNIX_VERSION;
    EXPECT_EQ(ReadFile(dir / "Save.s"), fresh.ToXml());
}
