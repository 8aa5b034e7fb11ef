// The hub's four events, listened to in the shipped game: the game is booted from the shipped
// content as the executable boots it, and each event's live listeners are read in the order a
// raise calls them. core/GameManager.h lists the same order; a change to either is deliberate.

#include "app/GameSetup.h"
#include "core/GameManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "services/AnalyticsManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

/// "Class" for a component listener (namespace dropped), "AnalyticsManager" for the analytics
/// listener, "(other)" for anything else.
template <class... Args>
Names Listeners(const engine::Event<Args...>& event) {
    Names out;
    event.ForEachListener([&](const typename engine::Event<Args...>::Listener& l) {
        if (const auto* c = dynamic_cast<const engine::Component*>(l.target)) {
            std::string name = c->type().name;
            out.push_back(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
        } else if constexpr (sizeof...(Args) == 1) {
            out.push_back(l.function == &Vorrel::Analytics::AnalyticsManager::GameManager_OnGameEnd ? "AnalyticsManager"
                                                                                                     : "(other)");
        } else {
            out.push_back("(other)");
        }
    });
    return out;
}

struct ShippedGame : ::testing::Test {
    TempDir dir;
    engine::Engine e;
    GameSetup game;

    ShippedGame() {
        e.log().echoProblems = false;
        e.app().SetHeadless(true);
        e.app().SetPersistentDataPath(dir.path.string());
        EXPECT_TRUE(game.Install(e, "", std::string(TUNNIX_SOURCE_DIR) + "/content"));
        for (int i = 0; i < 5; ++i) e.StepHeadless();  // boot scene, then Gameplay + UI and their Starts
    }
};

}  // namespace

// On the first level the level's own listeners (built in the level manager's Start) sit between
// the game scene's and the UI scene's; a reset rebuilds the level and its new listeners join at
// the end of each list.
TEST_F(ShippedGame, EachHubEventCallsItsListenersInTheDocumentedOrder) {
    using Vorrel::GameManager;
    ASSERT_TRUE(GameManager::Instance) << "the game scenes are up";
    EXPECT_EQ(Listeners(GameManager::OnGameStart),
              (Names{"Controller", "DebugConsoleButton", "LevelManager", "TunnixPlayer", "ScreenHUDHigh", "UIManager"}));
    EXPECT_EQ(Listeners(GameManager::OnGameEnd),
              (Names{"AnalyticsManager", "EndGameParticles", "Controller", "DebugConsoleButton", "LevelManager",
                     "TunnixLevel", "TunnixPlayer", "ScreenEnd", "UIManager", "TunnixArrival"}));
    EXPECT_EQ(Listeners(GameManager::OnGameReset), (Names{"CoinManager", "EndGameParticles", "LevelManager", "ScreenEnd"}));
    EXPECT_EQ(Listeners(GameManager::OnLevelCreated), (Names{"StartScreen"})) << "the next level's tutorial";

    GameManager::Instance->ResetGame(true);
    for (int i = 0; i < 3; ++i) e.StepHeadless();
    EXPECT_EQ(Listeners(GameManager::OnGameStart),
              (Names{"Controller", "DebugConsoleButton", "LevelManager", "ScreenHUDHigh", "UIManager", "TunnixPlayer"}));
    EXPECT_EQ(Listeners(GameManager::OnGameEnd),
              (Names{"AnalyticsManager", "EndGameParticles", "Controller", "DebugConsoleButton", "LevelManager",
                     "ScreenEnd", "UIManager", "TunnixLevel", "TunnixPlayer", "TunnixArrival"}));
    EXPECT_EQ(Listeners(GameManager::OnGameReset), (Names{"CoinManager", "EndGameParticles", "LevelManager", "ScreenEnd"}));
}
