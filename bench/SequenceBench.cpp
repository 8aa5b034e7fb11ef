// Sequence costs: resuming many sequences that each wait one frame.

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceRunner.h"
#include "engine/sequence/SequenceWaits.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Host : public Component {};

Sequence Ticker(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

}  // namespace

// One frame with N sequences each resuming once (on 100 host components); reported per frame.
static void BM_SequenceResume(benchmark::State& state) {
    int counter = 0;
    Engine e;
    const int n = int(state.range(0));
    SequenceRunner::Current()->Reserve(size_t(n));
    Host* hosts[100];
    for (auto& h : hosts) h = &GameObject::Create("host").AddComponent<Host>();
    for (int i = 0; i < n; ++i) hosts[i % 100]->StartSequence(Ticker(&counter));
    e.StepHeadless();
    for (auto _ : state) e.StepHeadless();
    state.counters["resumes/frame"] = double(counter - 2 * n) / double(state.iterations());
    for (auto& h : hosts) h->StopAllSequences();
}
BENCHMARK(BM_SequenceResume)->Arg(10000)->Unit(benchmark::kMicrosecond);
