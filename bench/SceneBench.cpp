// Scene runtime costs: the per-frame update walk and template instantiation.

#include "engine/scene/Engine.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
};

class Marker : public Component {
public:
    Ref<Transform> target;
};

}  // namespace

// Per frame: the update walk over N components with a trivial Update.
static void BM_UpdateComponents(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    GameObject& root = GameObject::Create("root");
    for (int i = 0; i < n; ++i) GameObject::Create("o", &root.transform()).AddComponent<Spinner>();
    e.StepHeadless();  // starts run, lists settle
    for (auto _ : state) e.world().RunUpdates();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateComponents)->Arg(10000);

// Instantiate a template of N objects (a root and a two-level tree) with a reference inside.
static void BM_InstantiateTree(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    TemplateObject tpl = GameObject::CreateTemplate("tpl");
    Transform* branch = &tpl->transform();
    for (int i = 1; i < n; ++i) {
        GameObject& o = GameObject::Create("o", i % 10 == 1 ? &tpl->transform() : branch);
        if (i % 10 == 1) branch = &o.transform();
        o.AddComponent<Marker>().target = &tpl->transform();
    }
    for (auto _ : state) {
        GameObject& copy = Instantiate(*tpl);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTree)->Arg(100);
