// Bubble board costs: a whole flood fill of a large empty board (and its worst frame), and one
// loop test against a long trail.

#include "board/BliskPlayer.h"
#include "board/BubblesManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace engine;

namespace {

// With `animated`, the bubble has the parts a pop tweens (pressed-in part, own material colour):
// two tweens of 0.8 s a pop. Without, the fill's own work alone.
TemplateObject BubbleTemplate(bool animated = false) {
    TemplateObject root = GameObject::CreateTemplate("Bubble");
    Bubble& bubble = root->AddComponent<Bubble>();
    GameObject& visual = GameObject::Create("Visual", &root->transform());
    visual.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    bubble.visual = &visual.transform();
    if (animated) {
        GameObject& pop = GameObject::Create("Pop", &visual.transform());
        bubble.pop = &pop.transform();
        bubble.bubbleRenderer = &pop.AddComponent<MeshRenderer>();
    }
    return root;
}

struct Board {
    TemplateObject tpl;
    GameObject* container = nullptr;
    BubblesManager* board = nullptr;

    Board(float size, bool animated, bool triggers = false) : tpl(BubbleTemplate(animated)) {
        if (triggers) tpl->AddComponent<SphereCollider>().SetIsTrigger(true);
        auto& lm = GameObject::Create("LevelManager").AddComponent<Vorrel::LevelManager>();
        container = &GameObject::Create("Game Container");
        lm.gameContainer = &container->transform();
        board = &GameObject::Create("Board", &container->transform()).AddComponent<BubblesManager>();
        board->bubbleNumber = {size, size};
        board->bubbleTemplate = *tpl;
        Engine::Instance->StepHeadless();  // the board builds its grid
        Engine::Instance->StepHeadless();  // the bubbles start
    }
};

}  // namespace

// A fill of an empty N x N board from its centre, to the last wave and past the last pop's
// animation (trace off). Second argument: 1 = bubbles with pop animations. Counters: the whole fill
// in ms of frames and the worst single frame.
static void BM_BoardFill(benchmark::State& state) {
    const float n = float(state.range(0));
    double worstMs = 0.0, totalMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Engine>();
        e->log().echoProblems = false;
        e->time().SetTargetFrameRate(60);
        Board b(n, state.range(1) != 0);
        const glm::vec4 red{1, 0, 0, 1};
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        b.board->FillFrom(glm::vec3(0.0f), red);
        // A fill ends once the wave front has crossed the board; the pop tweens run 0.8 s more.
        const int frames = int(n) * 3 + 60;
        for (int f = 0; f < frames; ++f) {
            const auto f0 = std::chrono::steady_clock::now();
            e->StepHeadless();
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        if (!b.board->allBubbles.back().back().Get()->popped) state.SkipWithError("the fill did not reach the corner");
        e.reset();
        state.ResumeTiming();
    }
    state.counters["fill_ms"] = totalMs / double(state.iterations());
    state.counters["worst_frame_ms"] = worstMs;
}
BENCHMARK(BM_BoardFill)->Args({200, 0})->Args({200, 1})->Iterations(3)->Unit(benchmark::kMillisecond);

// One loop test of a new pop against a run of N bubbles that closes nothing (the worst case:
// every candidate is measured).
static void BM_BoardLoopCheck(benchmark::State& state) {
    Engine e;
    e.log().echoProblems = false;
    TemplateObject tpl = BubbleTemplate();
    GameObject& parent = GameObject::Create("Trail");
    PoppedBubbleState trail;
    trail.distanceToCloseLoop = 1.0f;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& go = Instantiate(*tpl, &parent.transform());
        go.transform().SetPosition({2.0f * float(i), 0.0f, 0.0f});
        trail.AddPopBubble(*go.GetComponent<Bubble>());
    }
    Bubble& probe = *Instantiate(*tpl, &parent.transform()).GetComponent<Bubble>();
    probe.transform().SetPosition({-50.0f, 0.0f, 50.0f});
    for (auto _ : state) {
        benchmark::DoNotOptimize(trail.AddPopBubble(probe).size());
        trail.bubbles.pop_back();
    }
}
BENCHMARK(BM_BoardLoopCheck)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One frame of a 100 x 100 board (10,000 bubbles with triggers) while the board player walks
// across it popping bubbles, with the hub and the touch controller live.
static void BM_BoardFrame(benchmark::State& state) {
    Engine e;
    e.log().echoProblems = false;
    e.time().SetTargetFrameRate(60);
    GameObject::Create("Hub").AddComponent<Vorrel::GameManager>();
    auto& floor = GameObject::Create("Floor").AddComponent<BoxCollider>();
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.SetSize({400, 1, 400});
    const int side = int(std::lround(std::sqrt(double(state.range(0)))));
    Board b(float(side), false, true);
    GameObject& po = GameObject::Create("Player");
    po.transform().SetPosition({-float(side) * 0.4f, 1.011f, -float(side) * 0.4f + 0.3f});
    po.AddComponent<CharacterMover>();
    auto& player = po.AddComponent<Vorrel::BliskPlayer>();
    player.rotationSpeed = 0.0f;
    e.StepHeadless();
    Vorrel::GameManager::Instance->StartGame();
    player.Controller_OnTouchEnter({0.5f, 0.5f});
    player.Controller_OnTouchDrag({0.6f, 0.55f});  // across the board, diagonally
    for (int i = 0; i < 10; ++i) e.StepHeadless();
    const size_t before = b.board->poppedCount();
    // Back and forth along the diagonal, 20 s each way, so the walk stays on the board.
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 1200 == 0) player.Controller_OnTouchDrag((frame / 1200) % 2 ? glm::vec2(0.4f, 0.45f) : glm::vec2(0.6f, 0.55f));
        e.StepHeadless();
    }
    // Ten seconds of walking cross dozens of cells; a short calibration run may cross none.
    if (state.iterations() >= 600 && b.board->poppedCount() == before) state.SkipWithError("the player popped nothing");
    state.counters["popped"] = double(b.board->poppedCount());
}
BENCHMARK(BM_BoardFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
