// Event raise cost: N member-function handlers on live components.

#include "engine/event/Event.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Counter : public Component {
public:
    int hits = 0;
    void OnRaise(bool value) { hits += value ? 1 : 2; }
};

}  // namespace

// One raise of an Event<bool> with N handlers; reported per raise.
static void BM_EventRaise(benchmark::State& state) {
    Engine e;
    Event<bool> ev;
    for (int i = 0; i < state.range(0); ++i) {
        auto& c = GameObject::Create("listener").AddComponent<Counter>();
        ev.Add(&c, &Counter::OnRaise);
    }
    bool flag = false;
    for (auto _ : state) {
        ev.Raise(flag);
        flag = !flag;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventRaise)->Arg(8);
