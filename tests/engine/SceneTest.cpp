// Scene loading: build list, single and additive loads at the end of the frame, survivors.

#include "Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// Gives each test a fresh engine whose scenes are built in code. Each of the three scenes has one
// root, whose probe writes entries such as "boot.Awake" to `log`, while the trace listener
// collects the JSON lines that error and scene-load checks read.
struct SceneTest : ::testing::Test {
    ProbeLog log;  // outlives the engine, whose shutdown still records hooks
    // Also declared before the engine, because the listener writes here for as long as the engine
    // lives.
    std::vector<nlohmann::json> trace;
    Engine e;
    CodeSceneSource source;

    SceneTest() {
        e.log().echoProblems = false;
        e.trace().listener = [this](const nlohmann::json& line) { trace.push_back(line); };
        for (const char* name : {"boot", "Gameplay", "UI"}) {
            // `name` is copied as a pointer, which stays valid after the loop because it points to
            // a string literal.
            source.Add(name, [this, name](std::vector<TemplateObject>& roots) {
                roots.push_back(GameObject::CreateTemplate(std::string(name) + "Root"));
                AddProbe(*roots.back(), log, name);
            });
        }
        // "Missing" is listed but never added to the source, so it passes the build list check and
        // fails only when the source is asked for it.
        e.scenes().SetBuildList({"boot", "Gameplay", "UI", "Missing"});
        e.scenes().SetSource(&source);
    }

    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (Scene* s : e.scenes().loadedScenes()) names.push_back(s->name());
        return names;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l["kind"] == "log" && l["name"] == "error") out.push_back(l["text"]);
        return out;
    }
};

}  // namespace

TEST_F(SceneTest, LoadsRunAtEndOfFrameInRequestOrder) {
    e.scenes().LoadScene(0);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Untitled"})) << "nothing happens before the end of the frame";
    e.StepHeadless();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"boot"}));
    e.scenes().LoadScene("Gameplay");
    e.scenes().LoadScene("UI", LoadSceneMode::Additive);
    e.StepHeadless();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Gameplay", "UI"}));
    EXPECT_EQ(e.scenes().activeScene()->name(), "Gameplay") << "additive loads keep the active scene";
    // boot is loaded at the end of the first frame, so that frame gives it only Awake and
    // OnEnable; Start and the updates come in the second. The single load then tears boot down
    // before Gameplay wakes. Gameplay and UI show no Start because no third frame is stepped.
    EXPECT_EQ(log.Take(), (Calls{"boot.Awake", "boot.OnEnable", "boot.Start", "boot.Update", "boot.LateUpdate",
                                 "boot.OnDisable", "boot.OnDestroy", "Gameplay.Awake", "Gameplay.OnEnable",
                                 "UI.Awake", "UI.OnEnable"}));
    std::vector<std::string> scenes;
    for (auto& l : trace)
        if (l["kind"] == "scene") scenes.push_back(l["name"].get<std::string>() + ":" + l["mode"].get<std::string>());
    EXPECT_EQ(scenes, (std::vector<std::string>{"boot:single", "Gameplay:single", "UI:additive"}));
}

TEST_F(SceneTest, SingleLoadKeepsOnlySurvivors) {
    e.scenes().LoadNow("boot", LoadSceneMode::Single);
    GameObject& keeper = GameObject::Create("keeper");
    GameObject& child = GameObject::Create("child", &keeper.transform());
    DontDestroyOnLoad(child);  // marks the whole root tree
    Ref<GameObject> bootRoot = e.scenes().activeScene()->rootObjects().front();
    // Refers to the root although only the child was marked, so the check fails if marking a child
    // does not carry its parent along.
    Ref<GameObject> keep = keeper;
    e.scenes().LoadScene("Gameplay");
    e.StepHeadless();
    EXPECT_FALSE(bootRoot);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->scene(), &e.scenes().survivors());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Gameplay"}));
}

TEST_F(SceneTest, UnknownOrFailingScenesChangeNothing) {
    e.scenes().LoadNow("boot", LoadSceneMode::Single);
    // Drops the Awake and OnEnable recorded by LoadNow, so the last check sees only the stepped
    // frame. An OnDisable or OnDestroy there would mean a failed load had torn boot down.
    log.Take();
    e.scenes().LoadScene("Nowhere");
    e.scenes().LoadScene(7);
    e.scenes().LoadScene(-1);
    e.scenes().LoadScene("Missing");  // in the build list, but the source has no such scene
    e.StepHeadless();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"boot"}));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "cannot load scene \"Nowhere\": it is not in the build list");
    EXPECT_EQ(errors[1], "cannot load scene 7: the build list has 4 scenes");
    EXPECT_EQ(errors[2], "cannot load scene -1: the build list has 4 scenes");
    EXPECT_EQ(errors[3], "scene \"Missing\" was not loaded: no scene named \"Missing\" in this source");
    EXPECT_EQ(log.Take(), (Calls{"boot.Start", "boot.Update", "boot.LateUpdate"}));
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsOnSingleLoadsOnly) {
    e.StepHeadless();
    e.StepHeadless();
    e.scenes().LoadScene("boot");
    e.StepHeadless();
    EXPECT_FLOAT_EQ(e.time().timeSinceLevelLoad(), 0.0f);
    e.scenes().LoadScene("UI", LoadSceneMode::Additive);
    e.StepHeadless();
    // Four frames are stepped in all. The single load at the end of the third resets the level
    // time to 0, and the fourth adds 1/60. Had the additive load reset it too, this would read 0,
    // while total time runs on to 4/60.
    EXPECT_NEAR(e.time().timeSinceLevelLoad(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(e.time().time(), 4.0 / 60, 1e-6);
}

TEST_F(SceneTest, ObjectsMadeWhileAScenesComesToLifeJoinIt) {
    source.Add("Spawner", [this](std::vector<TemplateObject>& roots) {
        roots.push_back(GameObject::CreateTemplate("spawner"));
        // Runs in the spawner's Awake, while its scene is still loading. If new objects went to
        // the previously active scene, the new one would hold one root instead of two.
        AddProbe(*roots.back(), log, "S").onAwake = [](Probe&) { GameObject::Create("spawned"); };
    });
    e.scenes().SetBuildList({"boot", "Spawner"});
    e.scenes().LoadNow("Spawner", LoadSceneMode::Single);
    Scene* s = e.scenes().activeScene();
    ASSERT_EQ(s->rootObjects().size(), 2u);
    EXPECT_EQ(s->rootObjects()[1]->name, "spawned");
}
