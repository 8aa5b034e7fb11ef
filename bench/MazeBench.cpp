// Maze costs on a generated 40x40 level (every floor cell a bubble, sections stacked with a gate
// between them): compiling the text, building the template, instantiating it with its physics,
// one swipe's ray and wall lookup, one frame of a slide among the level's triggers, a pop, and the
// dead-end check made when the avatar comes to rest (also on shipped levels).
// Run: tunnix_bench --benchmark_filter=Maze

#include "AllocationCount.h"
#include "cameras/CameraManager.h"
#include "core/GameManager.h"
#include "app/GameSetup.h"
#include "core/SaveManager.h"
#include "engine/content/AssetCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "maze/MazeBuilder.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeContent.h"
#include "maze/MazeSolver.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixPlayer.h"
#include "maze/TunnixWall.h"

#include <benchmark/benchmark.h>

namespace {

// 40 columns, 40 rows: the arrival on top, then sections of bubbles (pillars on every other row)
// joined by gates at alternating ends, then the start exit and the start row.
std::string GeneratedLevel() {
    const int w = 40;
    std::vector<std::string> rows;
    rows.push_back(std::string(w, '#'));
    rows.push_back("#A" + std::string(w - 3, '.') + "#");
    int gateCol = w - 2;
    rows.push_back(std::string(w, '#'));
    rows.back()[size_t(gateCol)] = 'G';
    while (rows.size() < 40 - 3) {
        const int height = std::min(5, int(40 - 3 - rows.size()));
        for (int r = 0; r < height; ++r) {
            std::string row = "#" + std::string(w - 2, 'o') + "#";
            if (r % 2 == 1)
                for (int c = 3; c < w - 3; c += 4) row[size_t(c)] = '#';
            rows.push_back(row);
        }
        if (rows.size() >= 40 - 3) break;
        gateCol = gateCol == w - 2 ? 1 : w - 2;
        rows.push_back(std::string(w, '#'));
        rows.back()[size_t(gateCol)] = 'G';
    }
    rows.push_back(std::string(w, '#'));
    rows.back()[w / 2] = ':';
    rows.push_back("#" + std::string(w / 2 - 1, '.') + "S" + std::string(w / 2 - 2, '.') + "#");
    rows.push_back(std::string(w, '#'));
    std::string text = "name: Bench\nspeed: 20\ngradientStep: 10\n\n";
    for (const std::string& r : rows) text += r + "\n";
    return text;
}

// An engine with the game's content and a hub, a camera rig and a save record, as the game has.
struct MazeWorld {
    engine::Engine e;
    engine::AssetCache& assets = e.Module<engine::AssetCache>();
    std::string text = GeneratedLevel();
    explicit MazeWorld(std::string level = GeneratedLevel()) : text(std::move(level)) {
        e.log().echoProblems = false;
        e.time().SetTargetFrameRate(60);
        GameSetup::RegisterContent(e);
        assets.SetRoot(std::string(TUNNIX_SOURCE_DIR) + "/content");
        Vorrel::SaveManager::NewContainer();
        engine::GameObject::Create("GameManager").AddComponent<Vorrel::GameManager>();
        engine::GameObject& rig = engine::GameObject::Create("Rig");
        engine::GameObject::Create("Camera", &rig.transform()).AddComponent<engine::Camera>();
        Vorrel::CameraManager::CurrentCameraController = &rig.AddComponent<Vorrel::CameraController>();
    }
    ~MazeWorld() { Vorrel::SaveManager::saveContainer.reset(); }
    const MazeSettings& Settings() { return *assets.Get<MazeSettings>(MazeSettings::kPath); }
    engine::TemplateObject Template() {
        engine::ContentErrors errors;
        return MazeContent::Load("bench.maze", text, assets, errors);
    }
};

size_t CountObjects(const engine::GameObject& o) {
    size_t n = 1;
    for (const engine::Transform* c : o.transform().children()) n += CountObjects(c->gameObject());
    return n;
}

void BM_MazeCompile(benchmark::State& state) {
    MazeWorld w;
    for (auto _ : state) {
        MazeModel m;
        engine::ContentErrors errors;
        benchmark::DoNotOptimize(MazeCompiler::Compile(w.text, "bench.maze", "bench", m, errors));
    }
}
BENCHMARK(BM_MazeCompile)->Unit(benchmark::kMillisecond);

// Text to template: what the content loader does for a .maze file.
void BM_MazeCompileAndBuild(benchmark::State& state) {
    MazeWorld w;
    const MazeSettings& settings = w.Settings();
    size_t objects = 0;
    for (auto _ : state) {
        MazeModel m;
        engine::ContentErrors errors;
        (void)MazeCompiler::Compile(w.text, "bench.maze", "bench", m, errors);
        engine::TemplateObject t = MazeBuilder::Build(m, settings, "bench.maze", errors);
        objects = CountObjects(*t);
    }
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_MazeCompileAndBuild)->Unit(benchmark::kMillisecond);

// Instantiating the level and its first frame (creation, starts, colliders into physics).
void BM_MazeInstantiate(benchmark::State& state) {
    MazeWorld w;
    engine::TemplateObject t = w.Template();
    for (auto _ : state) {
        engine::GameObject& level = engine::Instantiate(*t);
        w.e.StepHeadless();
        state.PauseTiming();
        engine::DestroyImmediate(level);
        w.e.StepHeadless();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MazeInstantiate)->Unit(benchmark::kMillisecond);

struct PlayingLevel : MazeWorld {
    engine::TemplateObject t = Template();
    engine::GameObject& level = engine::Instantiate(*t);
    explicit PlayingLevel(size_t tweens = 0, std::string text = GeneratedLevel()) : MazeWorld(std::move(text)) {
        // Each locker's label bounce cancels its tweens first, a scan of the runner's slots:
        // room for thousands costs more per pop than the default room does.
        if (tweens) engine::TweenRunner::Current()->SetCapacity(tweens, 64);
        for (int i = 0; i < 3; ++i) e.StepHeadless();
    }
};

// A swipe's query: the ray on the walls' layer and the wall behind the collider it hits.
void BM_MazeSwipeRay(benchmark::State& state) {
    PlayingLevel w;
    const glm::vec3 from = TunnixPlayer::Instance->transform().position();
    const glm::vec3 dirs[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    int i = 0;
    for (auto _ : state) {
        auto hit = engine::Physics::Raycast(from, dirs[i++ & 3], engine::Physics::kInfinity, 1u << TunnixPlayer::kWallLayer);
        benchmark::DoNotOptimize(hit && hit->collider->GetComponentInParent<TunnixWall>(true));
    }
}
BENCHMARK(BM_MazeSwipeRay);

// One frame of a slide along the start row and back, in a level of ~1,300 bubble triggers.
void BM_MazeSlideFrame(benchmark::State& state) {
    PlayingLevel w;
    // The generated level cannot be won (a section holds more bubbles than slides can pop), so
    // every rest is a dead end that would end the game: the slides go on without that check,
    // which BM_MazeDeadEndCheck costs on its own.
    TunnixLevel::Instance->traps = nullptr;
    TunnixPlayer& player = *TunnixPlayer::Instance;
    bool right = true;
    size_t allocs = 0;
    for (auto _ : state) {
        if (!player.onInputMovement) {
            state.PauseTiming();
            player.Controller_OnTouchEnter({0.5f, 0.5f});
            player.Controller_OnTouchDrag({right ? 0.6f : 0.4f, 0.5f});
            right = !right;
            state.ResumeTiming();
        }
        const size_t before = AllocationCount();
        w.e.StepHeadless();
        allocs += AllocationCount() - before;
    }
    state.counters["allocs/frame"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_MazeSlideFrame);

// A pop: the section's count, the label, the level's progression, three tweens, the burst. As in
// play, a few pops are in flight at once: every 8 pops the tweens run out (untimed). Arg 0 lets
// them pile up instead (a pass over every bubble, ~3,000 tweens live).
void BM_MazePop(benchmark::State& state) {
    PlayingLevel w(state.range(0) ? 0 : 8192);
    std::vector<TunnixBubbleBehaviour*> bubbles;
    w.level.GetComponentsInChildren(bubbles);
    const size_t batch = state.range(0) ? size_t(state.range(0)) : bubbles.size();
    for (size_t i = 0; i < batch; ++i) bubbles[i]->Pop();  // warm: pools for one batch
    for (int i = 0; i < 60; ++i) w.e.StepHeadless();
    size_t k = 0, allocs = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        bubbles[k++ % bubbles.size()]->Pop();
        allocs += AllocationCount() - before;
        if (k % batch == 0) {
            state.PauseTiming();
            for (int i = 0; i < 60; ++i) w.e.StepHeadless();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/pop"] = double(allocs) / double(state.iterations());
    state.counters["bubbles"] = double(bubbles.size());
}
BENCHMARK(BM_MazePop)->Arg(8)->Arg(0);

// The check made when the avatar comes to rest: its cell, the popped bubbles of its section, the
// look-up among the solver's trap positions. Timed on every floor cell on which some trap stands
// (the whole path; any other cell stops at the first look-up), with the section's bubbles as the
// level starts. Arg: 0 the generated 40x40 level (all 332 positions traps, sections of ~150
// bubbles), else the shipped level of that number.
void BM_MazeDeadEndCheck(benchmark::State& state) {
    const int n = int(state.range(0));
    char file[32];
    std::snprintf(file, sizeof file, "/content/levels/%02d.maze", n);
    std::string text = GeneratedLevel();
    std::string problem;
    if (n > 0 && !engine::AssetCache::ReadText(std::string(TUNNIX_SOURCE_DIR) + file, text, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    PlayingLevel w(0, text);
    TunnixLevel& level = *TunnixLevel::Instance;
    std::vector<glm::vec3> at;
    if (const MazeTraps* t = level.traps.get()) {
        MazeModel m;
        engine::ContentErrors errors;
        (void)MazeCompiler::Compile(text, "bench.maze", "bench", m, errors);
        for (int r = 0; r < m.height; ++r)
            for (int c = 0; c < m.width; ++c)
                if (t->AnyTrapOn({c, r})) at.push_back(level.transform().TransformPoint(m.WorldPosition({c, r})));
        state.counters["traps"] = double(t->size());
    }
    if (at.empty()) at.push_back(TunnixPlayer::Instance->transform().position());  // no trap: the null test alone
    size_t k = 0, trapped = 0, allocs = 0;
    MazeCell cell;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        const bool lost = level.Trapped(at[k++ % at.size()], cell);
        allocs += AllocationCount() - before;
        trapped += lost ? 1 : 0;
        benchmark::DoNotOptimize(lost);
    }
    state.counters["cells"] = double(at.size());
    state.counters["trapped"] = double(trapped) / double(state.iterations());
    state.counters["allocs/check"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_MazeDeadEndCheck)->Arg(0)->Arg(1)->Arg(24)->Arg(30);

// The search for a level's trap positions that building it makes once (part of
// BM_MazeCompileAndBuild); same Args.
void BM_MazeTrapSearch(benchmark::State& state) {
    const int n = int(state.range(0));
    char file[32];
    std::snprintf(file, sizeof file, "/content/levels/%02d.maze", n);
    std::string text = GeneratedLevel(), problem;
    if (n > 0 && !engine::AssetCache::ReadText(std::string(TUNNIX_SOURCE_DIR) + file, text, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    MazeModel m;
    engine::ContentErrors errors;
    (void)MazeCompiler::Compile(text, "bench.maze", "bench", m, errors);
    size_t traps = 0;
    for (auto _ : state) traps = MazeTraps::Find(m, MazeBuilder::kTrapStateLimit).size();
    state.counters["traps"] = double(traps);
}
BENCHMARK(BM_MazeTrapSearch)->Arg(0)->Arg(24)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
