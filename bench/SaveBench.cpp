// One forced save of the save record: serialise and write the file (without waiting for the
// disk, which depends on the machine's storage, not on our code).

#include "core/SaveManager.h"
#include "engine/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

static void BM_ForcedSave(benchmark::State& state) {
    char tmpl[] = "/tmp/tunnix-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    {
        engine::Engine e;
        e.app().SetPersistentDataPath(dir);
        Vorrel::SaveManager::NewContainer();
        Vorrel::SaveManager::syncWrites = state.range(0) != 0;
        Vorrel::SaveManager::saveContainer->progression = {12, 123456789, 42, 17.25f};
        for (auto _ : state) benchmark::DoNotOptimize(Vorrel::SaveManager::Save(true));
        Vorrel::SaveManager::saveContainer.reset();
        Vorrel::SaveManager::syncWrites = true;
    }
    std::filesystem::remove_all(dir);
}
// 0: without fsync (the code's own cost), 1: with fsync of the file and the folder.
BENCHMARK(BM_ForcedSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
