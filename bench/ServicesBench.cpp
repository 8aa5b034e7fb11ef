// Service costs: the object pool handing out and taking back objects.

#include "AllocationCount.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "services/PoolManager.h"
#include "services/PoolManagerSettings.h"

#include <benchmark/benchmark.h>

using namespace Vorrel;

namespace {
struct BenchPooled : PoolObject {};
}  // namespace

// A pool of N waiting objects: each iteration hands all N out and returns them in the same order,
// so every return finds its object at the front of the in-use list. Reported per get+return pair.
static void BM_PoolGetReturn(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    engine::TemplateObject templ = engine::GameObject::CreateTemplate("Pooled");
    templ->AddComponent<BenchPooled>();
    PoolManagerSettings settings;
    PoolManager::Pool entry;
    entry.poolTemplate = templ.get();
    entry.startPoolQuantity = n;
    settings.pools.push_back(entry);
    auto& manager = engine::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    manager.poolSettings = &settings;
    e.StepHeadless();
    std::vector<BenchPooled*> out(size_t(n), nullptr);
    auto cycle = [&] {
        for (int i = 0; i < n; ++i) out[size_t(i)] = manager.GetFromPool<BenchPooled>();
        for (int i = 0; i < n; ++i) manager.SendBackToPool(*out[size_t(i)]);
    };
    cycle();  // the in-use list reaches its size once
    const size_t before = AllocationCount();
    for (auto _ : state) {
        cycle();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/pair"] = double(AllocationCount() - before) / double(state.iterations() * n);
    state.counters["ns/pair"] = benchmark::Counter(double(state.iterations() * n),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolGetReturn)->Arg(8)->Arg(64)->Arg(512);
