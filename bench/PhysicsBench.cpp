// Physics costs on Bullet: a mover sweeping a field of static triggers, ray casts into a world of
// static boxes, and dynamic bodies falling on a floor. Each scene is built once, settled, then
// timed step by step (one headless frame at 50 frames a second is one fixed step).

#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <set>
#include <vector>

using namespace engine;

namespace {

constexpr float kMoverRadius = 0.3f;
constexpr float kTriggerHalf = 0.25f;

// Walks the mover back and forth along one row of the trigger grid and counts its entries.
class Sweeper : public Component {
public:
    CharacterMover* mover = nullptr;
    float speed = 5.0f;
    float lo = -1.0f, hi = 200.0f;
    long entries = 0;
    std::vector<float>* track = nullptr;  // x after each move

protected:
    void Update() override {
        float x = transform().position().x;
        if (x > hi) speed = -std::fabs(speed);
        if (x < lo) speed = std::fabs(speed);
        mover->SimpleMove({speed, 0, 0});
        track->push_back(transform().position().x);
    }
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// Entries a mover at these x positions must make into boxes at integer x in [0, n): the boxes it
// overlaps (centre distance below half a box plus the radius) that it did not overlap the step before.
long ExpectedEntries(const std::vector<float>& xs, int n) {
    long count = 0;
    std::set<int> before;
    for (float x : xs) {
        std::set<int> now;
        for (int i = int(std::floor(x - 1)); i <= int(std::ceil(x + 1)); ++i)
            if (i >= 0 && i < n && std::fabs(x - float(i)) < kTriggerHalf + kMoverRadius) now.insert(i);
        for (int i : now) count += before.count(i) == 0;
        before = std::move(now);
    }
    return count;
}

}  // namespace

// N static trigger boxes (0.5 m) on a grid 1 m apart and one mover sweeping a row at 5 m/s.
// Per iteration: one frame = the mover's move (sweeps) + one physics step (triggers included).
static void BM_TriggerSweep(benchmark::State& state) {
    Engine e;
    e.time().SetTargetFrameRate(50);
    const int n = int(state.range(0));
    const int side = int(std::lround(std::sqrt(double(n))));
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({side / 2.0f, -0.5f, side / 2.0f});
    floor.AddComponent<BoxCollider>().SetSize({side + 20.0f, 1, side + 20.0f});
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            GameObject& o = GameObject::Create("Bubble");
            o.transform().SetPosition({float(x), kTriggerHalf, float(z)});
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize(glm::vec3(2 * kTriggerHalf));
            box.SetIsTrigger(true);
        }
    GameObject& hero = GameObject::Create("Hero");
    hero.transform().SetPosition({-1.0f, 1.011f, float(side / 2)});
    auto& mover = hero.AddComponent<CharacterMover>();
    mover.SetRadius(kMoverRadius);
    std::vector<float> track;
    track.reserve(1 << 22);
    auto& sweeper = hero.AddComponent<Sweeper>();
    sweeper.mover = &mover;
    sweeper.hi = float(side);
    sweeper.track = &track;
    for (int i = 0; i < 300; ++i) e.StepHeadless();  // settle: the static tree is built and balanced
    for (auto _ : state) e.StepHeadless();
    e.StepHeadless();  // the last move's entries are found in the next step
    track.pop_back();
    state.SetItemsProcessed(state.iterations());
    state.counters["entries"] = double(sweeper.entries);
    state.counters["expected"] = double(ExpectedEntries(track, side));
    state.counters["triggers"] = double(side * side);
}
BENCHMARK(BM_TriggerSweep)->Arg(40000)->Unit(benchmark::kMicrosecond);

// One ray cast into N static 1 m boxes on a 100 x 100 grid 3 m apart: from a random point between
// the boxes, along a random horizontal direction, unbounded (the swipe ray of a maze).
static void BM_Raycast(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    const int side = int(std::lround(std::sqrt(double(n))));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            GameObject& o = GameObject::Create("Wall");
            o.transform().SetPosition({3.0f * x, 0.5f, 3.0f * z});
            o.AddComponent<BoxCollider>();
        }
    for (int i = 0; i < 10; ++i) e.StepHeadless();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(0, side - 2);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    struct Ray { glm::vec3 o, d; };
    std::vector<Ray> rays(4096);
    for (auto& r : rays) {
        r.o = {3.0f * cell(rng) + 1.5f, 0.5f, 3.0f * cell(rng) + 1.5f};
        float a = angle(rng);
        r.d = {std::cos(a), 0.0f, std::sin(a)};
    }
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        auto hit = Physics::Raycast(r.o, r.d);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hitRatio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N dynamic spheres dropped from 2-3 m on a static floor; they are lifted back every 100 steps
// (2 s), so the timing covers falling, landing and settling, never sleeping.
static void BM_BodiesStep(benchmark::State& state) {
    Engine e;
    e.time().SetTargetFrameRate(50);
    const int n = int(state.range(0));
    const int side = int(std::ceil(std::sqrt(double(n))));
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({side / 2.0f, -0.5f, side / 2.0f});
    floor.AddComponent<BoxCollider>().SetSize({side + 10.0f, 1, side + 10.0f});
    std::vector<Body*> bodies;
    std::vector<glm::vec3> starts;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> height(2.0f, 3.0f);
    for (int k = 0; k < n; ++k) {
        GameObject& o = GameObject::Create("Ball");
        glm::vec3 p(float(k % side), height(rng), float(k / side));
        o.transform().SetPosition(p);
        o.AddComponent<SphereCollider>().SetRadius(0.25f);
        bodies.push_back(&o.AddComponent<Body>());
        starts.push_back(p);
    }
    auto reset = [&] {
        for (size_t k = 0; k < bodies.size(); ++k) {
            bodies[k]->transform().SetPosition(starts[k]);
            bodies[k]->SetVelocity({0, 0, 0});
            bodies[k]->SetAngularVelocity({0, 0, 0});
        }
    };
    e.StepHeadless();
    long step = 0;
    for (auto _ : state) {
        if (++step % 100 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        e.StepHeadless();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BodiesStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
