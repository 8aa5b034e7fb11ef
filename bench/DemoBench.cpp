// Frame cost of the demo levels, built from the shipped templates and played headless: the walk
// level with 50 enemies (the humanoid walking circles among them, the camera rig and the progress
// meter running) and the runner level (the runner running and swerving, its follow rig trailing).
// One iteration is one whole headless frame of the engine at 60 frames a second.

#include "core/GameManager.h"
#include "app/GameSetup.h"
#include "core/SaveManager.h"
#include "demo/CharacterPlayer.h"
#include "demo/HumanoidePlayer.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

struct DemoWorld {
    Engine e;
    GameObject* level = nullptr;

    explicit DemoWorld(const char* prefab) {
        e.log().echoProblems = false;
        e.time().SetTargetFrameRate(60);
        Vorrel::SaveManager::NewContainer();
        GameSetup::RegisterContentTypes(e.Module<ContentRegistry>());
        AssetCache& assets = e.Module<AssetCache>();
        assets.SetRoot(TUNNIX_SOURCE_DIR "/content");
        Vorrel::GameManager::Instance = nullptr;
        GameObject::Create("GameManager").AddComponent<Vorrel::GameManager>();
        if (const GameObject* tpl = assets.GetTemplate(prefab)) level = &Instantiate(*tpl);
        e.StepHeadless();
    }
    ~DemoWorld() { Vorrel::SaveManager::saveContainer.reset(); }
    template <class T>
    T* Find() const {
        return level ? level->GetComponentInChildren<T>() : nullptr;
    }
    int CountNamed(const char* part) const {
        int n = 0;
        for (Transform* c : level->transform().children()) n += c->gameObject().name.find(part) != std::string::npos;
        return n;
    }
};

void BM_DemoWalkFrame(benchmark::State& state) {
    DemoWorld w("prefabs/DemoWalk.json");
    auto* player = w.Find<Vorrel::Demo::HumanoidePlayer>();
    if (!player) {
        state.SkipWithError("prefabs/DemoWalk.json did not build a HumanoidePlayer");
        return;
    }
    // More enemies on the left half, up to 50 in all.
    const GameObject* enemy = nullptr;
    for (Transform* c : w.level->transform().children())
        if (c->gameObject().name == "Enemy 1") enemy = &c->gameObject();
    for (int i = w.CountNamed("Enemy"); i < 50; ++i) {
        GameObject& copy = Instantiate(*enemy, &w.level->transform());
        copy.name = "Enemy extra " + std::to_string(i);
        copy.transform().SetPosition({-5.5f + float(i % 4) * 1.2f, 0.5f, -13.0f + float(i % 13) * 2.0f});
    }
    player->transform().SetPosition({2.5f, 1.0f, 0.0f});
    Vorrel::GameManager::Instance->StartGame();
    player->Controller_OnTouchEnter({0.5f, 0.5f});
    long frame = 0;
    for (auto _ : state) {
        // The finger circles the origin: the humanoid walks a circle of about 1.75 units.
        const float a = float(frame++) * 2.0f / 60.0f;
        player->Controller_OnTouchDrag({0.5f + 0.03f * std::cos(a), 0.5f + 0.03f * std::sin(a)});
        w.e.StepHeadless();
    }
    if (player->isEnded) state.SkipWithError("the humanoid ended the game: the timed frames were not all walking");
    state.counters["enemies"] = w.CountNamed("Enemy");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoWalkFrame)->Unit(benchmark::kMicrosecond);

void BM_DemoRunnerFrame(benchmark::State& state) {
    DemoWorld w("prefabs/DemoRunner.json");
    auto* runner = w.Find<CharacterPlayer>();
    if (!runner) {
        state.SkipWithError("prefabs/DemoRunner.json did not build a CharacterPlayer");
        return;
    }
    Vorrel::GameManager::Instance->StartGame();
    runner->Controller_OnTouchEnter({0.5f, 0.5f});
    long frame = 0;
    for (auto _ : state) {
        // Swerves right and back within the track; back to the start before the goal.
        runner->Controller_OnTouchDrag({0.5f + 0.01f * std::sin(float(frame++) * 0.05f), 0.5f});
        if (runner->transform().position().z > 60.0f) runner->transform().SetPosition({0.0f, 1.0f, 0.0f});
        w.e.StepHeadless();
    }
    if (runner->isEnded) state.SkipWithError("the runner ended the game: the timed frames were not all running");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoRunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
