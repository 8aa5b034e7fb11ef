// The shipped game's idle start screen does no UI work: booted as the executable boots it, then
// left alone, its frames lay nothing out, rebuild no label's text and build no draw list; one
// change (the coin counter) rebuilds the text of what shows it and nothing else.

#include "app/GameSetup.h"
#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"
#include "ui/ScreenHUDLow.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct IdleStartScreen : ::testing::Test {
    TempDir dir;
    engine::Engine e;
    GameSetup game;
    std::vector<engine::Label*> labels;

    IdleStartScreen() {
        e.log().echoProblems = false;
        e.app().SetHeadless(true);
        e.app().SetPersistentDataPath(dir.path.string());
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        EXPECT_TRUE(game.Install(e, "", std::string(TUNNIX_SOURCE_DIR) + "/content"));
        for (int i = 0; i < 5; ++i) e.StepHeadless();  // boot, then Gameplay + UI, the screens shown
        engine::FindObjectsOfType(labels, true);
    }
    ~IdleStartScreen() override { Vorrel::SaveManager::saveContainer.reset(); }

    std::map<std::string, int> TextLayouts() const {
        std::map<std::string, int> builds;
        for (const engine::Label* l : labels) builds[l->gameObject().name] += l->layoutBuilds();
        return builds;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.StepHeadless();
    }
};

}  // namespace

TEST_F(IdleStartScreen, IdleFramesLayNothingOutAndTheCoinCounterRebuildsOnlyItsOwnText) {
    engine::UiSystem& ui = e.Module<engine::UiSystem>();
    ASSERT_FALSE(labels.empty()) << "the UI scene is up";
    Frames(1);
    const long layouts = ui.layoutCount(), drawLists = ui.drawListCount();
    const std::map<std::string, int> texts = TextLayouts();
    ASSERT_GT(layouts, 0) << "the screens were laid out when shown";

    Frames(100);
    EXPECT_EQ(ui.layoutCount(), layouts) << "idle frames lay nothing out";
    EXPECT_EQ(ui.drawListCount(), drawLists) << "headless frames build no draw list";
    EXPECT_EQ(TextLayouts(), texts) << "no label's text is laid out again";

    // A drawn frame lays out every label once; then only the counter whose number changes.
    ui.BuildDrawList();
    const std::map<std::string, int> drawn = TextLayouts();
    std::vector<Vorrel::ScreenHUDLow*> huds;
    engine::FindObjectsOfType(huds, true);
    ASSERT_EQ(huds.size(), 1u);
    ASSERT_TRUE(huds[0]->totalCoinsText);
    const std::string counter = huds[0]->totalCoinsText->gameObject().name;
    huds[0]->SetTotalCoins(1234);
    Frames(1);
    EXPECT_EQ(ui.layoutCount(), layouts) << "a new number moves no rect";
    ui.BuildDrawList();
    std::map<std::string, int> expected = drawn;
    expected[counter] += 1;
    EXPECT_EQ(TextLayouts(), expected) << "only " << counter << " is laid out again";
}
