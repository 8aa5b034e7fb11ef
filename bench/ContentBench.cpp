// Content costs: parsing and building a scene file, evaluating curves and gradients.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Curve.h"
#include "engine/content/Gradient.h"
#include "engine/base/JsonReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Gives each scene object a number, a vector and a flag to read. The names in the table must stay
// the same as the keys SceneText writes.
class BenchSpin : public Component {
public:
    float speed = 0.0f;
    glm::vec3 axis{0, 1, 0};
    bool clockwise = false;
    static const FieldTable& Fields() {
        using F = FieldsOf<BenchSpin>;
        // Built on the first call and kept for the life of the program, so later calls hand back a
        // reference to the same table.
        static const FieldTable table = F::Table({
            F::Member<&BenchSpin::speed>("speed"),
            F::Member<&BenchSpin::axis>("axis"),
            F::Member<&BenchSpin::clockwise>("clockwise"),
        });
        return table;
    }
};

// Covers the values written as JSON strings: the colour arrives as hex text and the label differs
// from object to object.
class BenchTint : public Component {
public:
    glm::vec4 colour{1.0f};
    std::string label;
    static const FieldTable& Fields() {
        using F = FieldsOf<BenchTint>;
        static const FieldTable table = F::Table({
            F::Member<&BenchTint::colour>("colour"),
            F::Member<&BenchTint::label>("label"),
        });
        return table;
    }
};

// Makes the build resolve references between objects: the scene text gives the target as an
// object's id.
class BenchLink : public Component {
public:
    Ref<GameObject> target;
    int32_t value = 0;
    static const FieldTable& Fields() {
        using F = FieldsOf<BenchLink>;
        static const FieldTable table = F::Table({
            F::Member<&BenchLink::target>("target"),
            F::Member<&BenchLink::value>("value"),
        });
        return table;
    }
};

// A scene of n objects with three components each; every object links to the one before.
std::string SceneText(int n) {
    std::string s = "{\"objects\": [\n";
    for (int i = 1; i <= n; ++i) {
        std::string id = std::to_string(i);
        // The first object has no predecessor and targets itself, so for n = 3 the targets are 1,
        // 1 and 2. The comma is left off after the last object because JSON allows no trailing
        // one.
        s += "  {\"id\": " + id + ", \"name\": \"Object " + id + "\", \"position\": [" + id + ", 0.5, -2.25], " +
             "\"components\": [\n" + "    {\"type\": \"BenchSpin\", \"speed\": 90.5, \"axis\": [0, 1, 0], \"clockwise\": true},\n" +
             "    {\"type\": \"BenchTint\", \"colour\": \"#FF8040\", \"label\": \"tint " + id + "\"},\n" +
             "    {\"type\": \"BenchLink\", \"target\": " + std::to_string(i > 1 ? i - 1 : 1) + ", \"value\": " + id + "}\n" +
             "  ]}" + (i < n ? ",\n" : "\n");
    }
    return s + "]}\n";
}

}  // namespace

// Read, parse and build a scene file of N objects with 3 components each (freeing not timed).
static void BM_LoadScene(benchmark::State& state) {
    Engine e;
    e.log().echoProblems = false;
    auto& registry = e.Module<ContentRegistry>();
    // The scene text refers to these three types by name, so they are registered before the first
    // build.
    registry.AddComponent<BenchSpin>();
    registry.AddComponent<BenchTint>();
    registry.AddComponent<BenchLink>();
    // The process id in the folder name keeps benchmark processes running at the same time out of
    // each other's files.
    const auto root = std::filesystem::temp_directory_path() / ("tunnix-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    const std::string text = SceneText(int(state.range(0)));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the build reads it.
    std::ofstream(root / "scenes" / "Big.json") << text;
    AssetCache& assets = e.Module<AssetCache>();
    assets.SetRoot(root.string());
    ContentSceneSource source(assets);
    for (auto _ : state) {
        std::vector<TemplateObject> roots;
        ContentErrors errors;
        if (!source.Build("Big", roots, errors)) {
            state.SkipWithError(errors.Text().c_str());
            // Leaving the loop rather than returning lets the temporary folder still be removed
            // below.
            break;
        }
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        // Emptied while the clock is stopped; left to the end of the scope, the objects would be
        // freed in timed code.
        roots.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

// One evaluation of a four-key curve at times spread over (and beyond) its range.
static void BM_CurveEvaluate(benchmark::State& state) {
    Curve c({{0, 0, 0, 2}, {0.3f, 0.8f, 1, 1}, {0.7f, 0.4f, -1, -1}, {1, 1, 2, 0}});
    float times[64];
    // The times run from -0.1 to 1.1 while the keys span 0 to 1, so the first six and the last six
    // samples fall outside the curve.
    for (int i = 0; i < 64; ++i) times[i] = -0.1f + 1.2f * float(i) / 63.0f;
    size_t i = 0;
    // The mask works as a remainder because 64 is a power of two: index 64 reads entry 0 again.
    // The table keeps the computing of times out of the measurement.
    for (auto _ : state) benchmark::DoNotOptimize(c.Evaluate(times[i++ & 63]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveEvaluate);

// One evaluation of a blend gradient with four colour keys and three alpha keys.
static void BM_GradientEvaluate(benchmark::State& state) {
    Gradient g;
    g.AddColourKey(0.0f, {1, 0, 0});
    g.AddColourKey(0.3f, {1, 1, 0});
    g.AddColourKey(0.6f, {0, 1, 0});
    g.AddColourKey(1.0f, {0, 0, 1});
    // The alpha keys sit at other times than the colour keys, so the two are bracketed separately:
    // 0.4 lies between colour keys 0.3 and 0.6 but between alpha keys 0 and 0.5.
    g.AddAlphaKey(0.0f, 1.0f);
    g.AddAlphaKey(0.5f, 0.5f);
    g.AddAlphaKey(1.0f, 0.0f);
    float times[64];
    // Both ends are included and no sample leaves the range of the keys, unlike in the curve
    // benchmark.
    for (int i = 0; i < 64; ++i) times[i] = float(i) / 63.0f;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(g.Evaluate(times[i++ & 63]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientEvaluate);

// Parsing one object of N distinct keys: linear in N (repeated keys are found through a hash set).
static void BM_ParseWideObject(benchmark::State& state) {
    std::string text = "{";
    // The separator goes before each key but the first, so N = 2 gives {"key0": 0, "key1": 1}.
    for (int64_t i = 0; i < state.range(0); ++i) text += (i ? ", \"key" : "\"key") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}";
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed object is part of the measured time,
        // unlike in the scene benchmark.
        JsonValue v;
        if (!JsonReader::Parse(text, v).ok) {
            state.SkipWithError("the object did not parse");
            break;
        }
        benchmark::DoNotOptimize(v.members().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The two sizes are a factor of ten apart: while the cost stays linear, both report about the same
// items per second.
BENCHMARK(BM_ParseWideObject)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Collecting N distinct error lines: linear in N (repeats are found through a hash set).
static void BM_CollectErrors(benchmark::State& state) {
    for (auto _ : state) {
        ContentErrors errors;
        // The changing first number of the position, 1 to N, is what makes the lines distinct;
        // file and message stay the same.
        for (int64_t i = 0; i < state.range(0); ++i) errors.Add("content/x.json", {uint32_t(i + 1), 1}, "", "broken");
        benchmark::DoNotOptimize(errors.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectErrors)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A build list naming one scene N times: each copy after the first is one error, linear in N.
static void BM_BuildListRepeats(benchmark::State& state) {
    Engine e;
    e.log().echoProblems = false;
    const auto root = std::filesystem::temp_directory_path() / ("tunnix-bench-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The listed scene has a file of its own, so the repeats are the only errors the check below
    // allows for.
    std::ofstream(root / "scenes" / "boot.json") << "{}";
    std::string list = "[";
    for (int64_t i = 0; i < state.range(0); ++i) list += i ? ", \"boot\"" : "\"boot\"";
    std::ofstream(root / "scenes" / "build.json") << list << "]";
    AssetCache& assets = e.Module<AssetCache>();
    assets.SetRoot(root.string());
    ContentSceneSource source(assets);
    for (auto _ : state) {
        std::vector<std::string> names;
        ContentErrors errors;
        benchmark::DoNotOptimize(source.ReadBuildList(names, errors));
        // For N = 1000 the count must be 999. N has to be at least 1, since 0 would wrap to a huge
        // unsigned number.
        if (errors.size() != size_t(state.range(0) - 1)) {
            state.SkipWithError("expected one error per repeated name");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BuildListRepeats)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
