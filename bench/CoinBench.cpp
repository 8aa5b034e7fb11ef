// End-of-level coin costs: a frame of the coin HUD's 30-coin flight with the reward count, and
// a physics step with 100 tumbling 3D coins.

#include "AllocationCount.h"

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/CoinManager.h"
#include "ui/ScreenEnd.h"
#include "ui/ScreenHUDLow.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

using namespace Vorrel;

namespace {

engine::GameObject& Element(const char* name, engine::GameObject& parent) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    return o;
}

template <class T>
T& Screen(const char* name, engine::GameObject& canvas) {
    engine::GameObject& o = Element(name, canvas);
    Element("Parent", o);
    T& s = o.AddComponent<T>();
    s.screenName = name;
    return s;
}

}  // namespace

// One frame while the 30 coins of the flight appear and fly (argument 1: and the reward of 98
// counts beside it); the flight starts again every 100 frames. Reported per frame. The
// allocations counted come from showing and hiding the 30 coin images (the engine's SetActive
// allocates), about 0.9 a frame averaged over a flight.
static void BM_CoinFlightFrame(benchmark::State& state) {
    engine::Engine e;
    e.time().SetTargetFrameRate(60);
    SaveManager::NewContainer();
    SaveManager::syncWrites = false;
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::TemplateObject coin = engine::GameObject::CreateTemplate("Coin");
    coin->AddComponent<engine::RectTransform>();
    auto& hud = Screen<ScreenHUDLow>("HUDLow", canvas);
    hud.totalCoinsText = &Element("Counter", *hud.parentGO).AddComponent<engine::Label>();
    hud.parentCoinAnimation = &Element("Burst", *hud.parentGO).transform();
    hud.endPositionCoins = &Element("Icon", *hud.parentGO).transform();
    hud.pieceTemplate = coin.get();
    auto& end = Screen<ScreenEnd>("EndScreen", canvas);
    end.collectedCoinsText = &Element("Reward", *end.parentGO).AddComponent<engine::Label>();
    auto& ui = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    ui.screens = {&hud, &end};
    e.StepHeadless();
    engine::SequenceHandle flight;
    auto restart = [&] {
        end.collectedCoins = 98;
        if (state.range(0)) ui.StartSequence(end.CollectCoinsCoutdownEnd());
        flight = ui.StartSequence(hud.CoinMoveAnimation());
    };
    restart();
    for (int i = 0; i < 200; ++i) e.StepHeadless();  // pools and lists reach their sizes
    long frames = 0;
    const size_t before = AllocationCount();
    for (auto _ : state) {
        if (frames++ % 100 == 0) restart();  // 100 frames: the coins are all in the air or landing
        e.StepHeadless();
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    SaveManager::saveContainer.reset();
}
BENCHMARK(BM_CoinFlightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Frames of 50 per second (exactly one 0.02 s physics step each) with N coins thrown by the
// coin manager tumbling onto a floor; reported per step.
static void BM_CoinBodiesStep(benchmark::State& state) {
    engine::Engine e;
    e.time().SetTargetFrameRate(50);
    SaveManager::NewContainer();
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.transform().SetLocalScale({40, 1, 40});
    floor.AddComponent<engine::BoxCollider>();
    engine::TemplateObject coin = engine::GameObject::CreateTemplate("Coin3D");
    coin->transform().SetLocalScale({0.5f, 0.08f, 0.5f});
    coin->AddComponent<engine::BoxCollider>();
    coin->AddComponent<engine::Body>();
    coin->AddComponent<Coin>();
    engine::GameObject& m = engine::GameObject::Create("CoinManager");
    m.transform().SetPosition({0, 3, 0});
    auto& coins = m.AddComponent<CoinManager>();
    coins.coinTemplate = coin.get();
    e.StepHeadless();
    const int n = int(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames++ % 150 == 0) {  // every 3 s a new throw, so the coins keep tumbling
            state.PauseTiming();
            GameManager::OnGameReset.Raise(false);
            e.StepHeadless();
            for (int i = 0; i < n; ++i) {
                coins.CreateNewCoins(1);
                CoinManager::listCoins.back()->transform().SetPosition({float(i % 10) - 4.5f, 3.0f + float(i / 10), 0});
            }
            state.ResumeTiming();
        }
        e.StepHeadless();
    }
    SaveManager::saveContainer.reset();
}
BENCHMARK(BM_CoinBodiesStep)->Arg(100)->Unit(benchmark::kMicrosecond);
