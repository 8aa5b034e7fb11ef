// The game hub: registration, the boot fallback, event order and the trace.

#include "CoreFixture.h"

using namespace Vorrel;

// Checks how the game hub registers itself, what it does without a save record and how its events
// travel. A hub that starts with no record does not register and sends the game to the boot scene,
// while a second hub gives way to the first. Each event calls its subscribers in the order they
// were added and also leaves a trace entry, whether or not anyone listens.
TEST_F(CoreFixture, HubWithoutASaveSendsTheGameToTheBootScene) {
    engine::CodeSceneSource scenes;
    scenes.Add("boot", [](std::vector<engine::TemplateObject>& roots) { roots.push_back(engine::GameObject::CreateTemplate("boot")); });
    scenes.Add("Gameplay", [](std::vector<engine::TemplateObject>& roots) {
        roots.push_back(engine::GameObject::CreateTemplate("GameManager"));
        roots.back()->AddComponent<GameManager>();
    });
    e->scenes().SetBuildList({"boot", "Gameplay"});
    e->scenes().SetSource(&scenes);
    // The missing record is what triggers the fallback, so it is dropped before the scene with the
    // hub is loaded.
    SaveManager::saveContainer.reset();
    ASSERT_TRUE(e->scenes().LoadNow("Gameplay", engine::LoadSceneMode::Single));
    EXPECT_FALSE(GameManager::Instance) << "no hub is registered by that attempt";
    // The load call itself succeeds, and the boot scene is checked after one more frame.
    Frames(1);
    EXPECT_EQ(e->scenes().activeScene()->name(), "boot");
}

TEST_F(CoreFixture, ASecondHubRemovesOnlyItsComponent) {
    GameManager& first = Hub();
    engine::GameObject& other = engine::GameObject::Create("second");
    other.AddComponent<GameManager>();
    Frames(1);
    EXPECT_EQ(GameManager::Instance.Get(), &first);
    EXPECT_EQ(other.GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(other.components().size(), 1u) << "the object stays";
    // The first hub's object lives in the survivors scene and not in the scene it was created in.
    EXPECT_EQ(first.gameObject().scene(), &e->scenes().survivors());
}

TEST_F(CoreFixture, EventsReachSubscribersInOrderAndAreTraced) {
    std::vector<std::string> got;
    auto t1 = GameManager::OnGameEnd.Add([&](bool v) { got.push_back(v ? "a:win" : "a:lose"); });
    auto t2 = GameManager::OnGameEnd.Add([&](bool v) { got.push_back(v ? "b:win" : "b:lose"); });
    auto t3 = GameManager::OnGameReset.Add([&](bool v) { got.push_back(v ? "reset:win" : "reset:lose"); });
    Hub().EndGame(true);
    Hub().EndGame(true);  // no guard: twice is twice
    Hub().ResetGame(false);
    Hub().StartGame();     // nobody listens: nothing happens
    Hub().LevelCreated();
    // The handlers refer to the local vector and the events belong to the class, so they must not
    // outlive this test.
    GameManager::OnGameEnd.Remove(t1);
    GameManager::OnGameEnd.Remove(t2);
    GameManager::OnGameReset.Remove(t3);
    EXPECT_EQ(got, (std::vector<std::string>{"a:win", "b:win", "a:win", "b:win", "reset:lose"}));
    std::vector<std::string> hub;
    // The victory flag is added only where the entry has one. OnGameStart and OnLevelCreated carry
    // none, and they are traced although nothing subscribed to them.
    for (auto& l : trace)
        if (l["kind"] == "hub") hub.push_back(l["name"].get<std::string>() + (l.contains("victory") ? (l["victory"] ? " true" : " false") : ""));
    EXPECT_EQ(hub, (std::vector<std::string>{"OnGameEnd true", "OnGameEnd true", "OnGameReset false", "OnGameStart",
                                             "OnLevelCreated"}));
}
