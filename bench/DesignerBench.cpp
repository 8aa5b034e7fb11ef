// The designer's tools: --generate's cost per level at 12x12 with 3 sections and par 15-20, and
// --watch's reload of a shipped level (the file written, then the poll that reads the change,
// loads the level again and rebuilds it in the running game).
// Run: tunnix_bench --benchmark_filter=Designer

#include "app/GameSetup.h"
#include "app/LevelWatch.h"
#include "engine/scene/Engine.h"
#include "maze/MazeGenerator.h"
#include "maze/TunnixLevel.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

void BM_DesignerGenerateLevel(benchmark::State& state) {
    MazeGenerateRequest q;
    q.width = 12;
    q.height = 12;
    q.sections = 3;
    q.par = {15, 20};
    const MazeShapeIndex known;
    int number = 0, tries = 0, failed = 0;
    for (auto _ : state) {
        q.seed = uint64_t(number);
        const MazeGenerated level = MazeGenerator(q).Make(++number, known);
        tries += level.tries;
        failed += !level.ok;
        benchmark::DoNotOptimize(level.text.data());
    }
    state.counters["triesPerLevel"] = double(tries) / double(number);
    state.counters["failed"] = failed;
}
BENCHMARK(BM_DesignerGenerateLevel)->Unit(benchmark::kMillisecond);

// Arg: the shipped level's number.
void BM_DesignerReloadLevel(benchmark::State& state) {
    const TempDir scratch;  // removed on every way out, the skip included
    const std::filesystem::path& dir = scratch.path;
    char name[16];
    std::snprintf(name, sizeof name, "%02d.maze", int(state.range(0)));
    const std::string text = ReadFile(std::string(TUNNIX_SOURCE_DIR) + "/content/levels/" + name);
    const std::string level = (dir / name).string();
    std::ofstream(level, std::ios::binary) << text;
    std::filesystem::create_directory(dir / "data");
    {
        engine::Engine e;
        e.app().SetHeadless(true);
        e.app().SetPersistentDataPath((dir / "data").string());
        GameSetup game;
        if (!game.Install(e, "", std::string(TUNNIX_SOURCE_DIR) + "/content", level)) {
            state.SkipWithError("the level did not load");
            return;
        }
        LevelWatch watch(e);
        for (int i = 0; i < 5; ++i) {
            watch.Poll();
            e.StepHeadless();
        }
        int n = 0;
        for (auto _ : state) {
            // A comment line that changes each time: the file is new, the level the same.
            std::ofstream(level, std::ios::binary | std::ios::trunc) << "; save " << ++n << "\n" << text;
            watch.Poll();
            state.PauseTiming();
            e.StepHeadless();  // the rebuilt level's first frame (its start)
            state.ResumeTiming();
        }
        state.counters["bubbles"] = TunnixLevel::Instance ? TunnixLevel::Instance->totalBubble : 0;
    }
}
BENCHMARK(BM_DesignerReloadLevel)->Arg(1)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
