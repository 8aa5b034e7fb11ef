// The debug console: the concealed button, level and coin changes forced to disk, the wipe.

#include "CoreFixture.h"
#include "core/Coins.h"
#include "core/DebugConsole.h"
#include "engine/platform/Version.h"

#include <limits>

using namespace engine;
using Vorrel::SaveContainer;
using Vorrel::SaveManager;

namespace {

// Drives the debug console through button clicks on a small canvas built in the constructor, then
// checks the labels, the shared save record and the save file on disk. The concealed button sits
// outside the panel, so it can be clicked while the panel is inactive. The console tests set
// SaveManager::saveContainer first where the starting state matters, open the panel with eleven
// presses and then click its buttons. A separate test checks the limits of the coin addition
// without any console.
struct DebugConsoleTest : CoreFixture {
    DebugConsole* console = nullptr;
    Button* concealed = nullptr;
    Label* level = nullptr;
    Label* coins = nullptr;
    Button *up = nullptr, *down = nullptr, *wipe = nullptr, *close = nullptr, *minus500 = nullptr;
    Button *win = nullptr, *lose = nullptr, *plusMax = nullptr;

    DebugConsoleTest() {
        GameObject& canvas = GameObject::Create("Canvas");
        GameObject& panel = GameObject::Create("Panel", &canvas.transform());
        // The panel goes inactive before the console is added to it, so only the concealed button
        // can bring it up.
        panel.SetActive(false);
        auto button = [&](const char* name) { return &GameObject::Create(name, &panel.transform()).AddComponent<Button>(); };
        level = &GameObject::Create("LevelText", &panel.transform()).AddComponent<Label>();
        coins = &GameObject::Create("CoinsText", &panel.transform()).AddComponent<Label>();
        up = button("Up");
        down = button("Down");
        wipe = button("Wipe");
        close = button("Close");
        minus500 = button("Minus500");
        win = button("Win");
        lose = button("Lose");
        plusMax = button("PlusMax");
        console = &panel.AddComponent<DebugConsole>();
        console->levelText = *level;
        console->coinsText = *coins;
        console->levelUpButton = *up;
        console->levelDownButton = *down;
        console->clearButton = *wipe;
        console->closeButton = *close;
        console->winButton = *win;
        console->loseButton = *lose;
        // One amount is negative and the other is the largest balance, so a single click is enough
        // to reach either limit.
        console->coinButtons = {{Ref<Button>(*minus500), -500}, {Ref<Button>(*plusMax), Vorrel::Coins::kMax}};
        GameObject& hidden = GameObject::Create("Concealed", &canvas.transform());
        concealed = &hidden.AddComponent<Button>();
        hidden.AddComponent<DebugConsoleButton>().console = *console;
    }
    void Press(int times) {
        for (int i = 0; i < times; ++i) concealed->Click();
    }
    // Reads the file into a new record, so the result shows what reached the disk and not what the
    // shared record holds. A failed load is reported, but the level of that record is still
    // returned.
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
    // Ten presses are one short of the number that opens the panel.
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
    // 10 + 1 + 1: closing the panel does not lower the count, so one further press is already past
    // the limit.
    EXPECT_EQ(console->nbrOfDebugPresses, 12);
}

TEST_F(DebugConsoleTest, ChangesGoToTheRecordAndAreForcedToDisk) {
    Press(11);
    down->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 1) << "level 1 stays 1";
    EXPECT_EQ(SavedLevelOnDisk(), 1) << "the save is still forced";
    up->Click();
    // No frame runs between the two clicks, so an unforced second save would be dropped.
    up->Click();
    EXPECT_EQ(level->text, "Level 3");
    EXPECT_EQ(SavedLevelOnDisk(), 3) << "every change is written at once, within the throttle window too";
    // Set directly in the record, without refreshing the label. 120 - 500 would be -380, which is
    // held at 0.
    SaveManager::saveContainer->progression.coins = 120;
    minus500->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.coins, 0) << "never below zero";
    EXPECT_EQ(coins->text, "Coins 0");
}

TEST_F(DebugConsoleTest, LevelUpStopsAtTheLargestLevelInsteadOfWrapping) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    // One below the limit: the first click reaches 2147483647 and the second must leave it there.
    SaveManager::saveContainer->progression.level = top - 1;
    Press(11);
    up->Click();
    up->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, top);
    EXPECT_EQ(level->text, "Level " + std::to_string(top));
    EXPECT_EQ(SavedLevelOnDisk(), top) << "no negative level reaches the disk";
    down->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, top - 1);
}

TEST_F(DebugConsoleTest, WipeWritesAFreshRecordAndRefreshesTheLabels) {
    // The order is high score, coins, level, level duration. All four differ from the defaults, so
    // a field missed by the wipe would show in the file.
    SaveManager::saveContainer->progression = {5, 999, 17, 3.0f};
    SaveManager::saveContainer->settings.isSoundsOn = false;
    Press(11);
    wipe->Click();
    EXPECT_EQ(level->text, "Level 1");
    EXPECT_EQ(coins->text, "Coins 0");
    SaveContainer fresh;
    // The version is the one value a wiped record does not take from the plain defaults. The file
    // is compared as a whole, so any other leftover fails the test.
    fresh.appVersion = TUNNIX_VERSION;
    EXPECT_EQ(ReadFile(dir / "Save.s"), fresh.ToXml());
}

// The sum is held between 0 and kMax without overflowing on the way. kMax - 10 + 98 would be 88
// too large and gives kMax, while -7 + 3 is -4 and gives 0.
TEST(Coins, AdditionsHoldToTheSixtyFourBitRange) {
    using Vorrel::Coins;
    struct Case {
        int64_t balance, amount, expected;
    } cases[] = {
        {100, 98, 198},
        {Coins::kMax - 10, 98, Coins::kMax},  // would wrap to a negative balance
        {Coins::kMax, Coins::kMax, Coins::kMax},
        {Coins::kMax, 1, Coins::kMax},
        {Coins::kMax - 1, 1, Coins::kMax},
        {120, -500, 0},
        {5, INT64_MIN, 0},  // overflow downwards
        {-7, 3, 0},         // a hand-edited negative save heals upwards
    };
    for (const Case& c : cases) EXPECT_EQ(Coins::Add(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

TEST_F(DebugConsoleTest, CoinButtonsSaturateAtTheLargestBalance) {
    // Only 3 below the limit, while the button adds kMax itself, so a plain 64-bit addition would
    // overflow.
    SaveManager::saveContainer->progression.coins = Vorrel::Coins::kMax - 3;
    Press(11);
    plusMax->Click();
    EXPECT_EQ(SaveManager::saveContainer->progression.coins, Vorrel::Coins::kMax);
    EXPECT_EQ(coins->text, "Coins 9223372036854775807");
}

TEST_F(DebugConsoleTest, WinAndLoseEndTheGameOnlyDuringPlay) {
    Vorrel::GameManager& hub = Hub();
    std::vector<std::string> ends;
    // The event belongs to the class and the handler refers to a local vector, so the handler must
    // be removed before the test returns.
    auto token = Vorrel::GameManager::OnGameEnd.Add([&](bool v) { ends.push_back(v ? "won" : "lost"); });
    Frames(1);
    Press(11);
    win->Click();
    EXPECT_TRUE(ends.empty()) << "before the game starts";
    EXPECT_FALSE(win->interactable);
    hub.StartGame();
    EXPECT_TRUE(win->interactable && lose->interactable);
    win->Click();
    win->Click();  // the game already ended
    lose->Click();
    // After a reset and a new start the buttons work again, so this click on lose adds the second
    // entry. The two clicks after the first win added none.
    hub.ResetGame(true);
    hub.StartGame();
    lose->Click();
    EXPECT_EQ(ends, (std::vector<std::string>{"won", "lost"}));
    Vorrel::GameManager::OnGameEnd.Remove(token);
}
