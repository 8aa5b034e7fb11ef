// Tween costs: advancing many running tweens, and starting and completing many per frame.
// Allocations are counted (AllocationCount.h) and reported per frame.

#include "AllocationCount.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;


// One frame with N running scale tweens (long enough never to end); reported per frame.
static void BM_TweenAdvance(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    TweenRunner::Current()->SetCapacity(size_t(n), 16);
    for (int i = 0; i < n; ++i) TweenScale(GameObject::Create("o").transform(), 2.0f, 1e6f);
    e.StepHeadless();
    const size_t before = AllocationCount();
    for (auto _ : state) e.StepHeadless();
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_TweenAdvance)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame in which N tweens (one-frame scale tweens with a completion callback) complete and
// N new ones start; reported per frame.
static void BM_TweenChurn(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    TweenRunner::Current()->SetCapacity(size_t(n) * 2, 16);
    std::vector<Transform*> targets;
    for (int i = 0; i < n; ++i) targets.push_back(&GameObject::Create("o").transform());
    int completed = 0;
    auto frame = [&] {
        for (Transform* t : targets)
            TweenScale(*t, 2.0f, 1.0f / 60.0f).WithEase(Ease::OutBack).WhenDone([&completed] { ++completed; });
        e.StepHeadless();
    };
    for (int i = 0; i < 3; ++i) frame();
    const size_t before = AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["completed/frame"] = double(completed - 3 * n) / double(state.iterations());
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);
