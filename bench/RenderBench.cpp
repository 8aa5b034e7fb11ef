// Renderer costs that need no GPU: building the frame's draw list.

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

using namespace engine;

// Per frame: N mesh renderers of 4 materials (a bubble floor under sections of a level) into
// batches. Counters: draw calls of the built list, and the cost per renderer.
static void BM_RenderSubmit(benchmark::State& state) {
    Engine e;
    const int n = int(state.range(0));
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.tag = "MainCamera";
    Camera& cam = camObj.AddComponent<Camera>();
    camObj.transform().SetPosition({0, 30, -20});
    camObj.transform().SetEulerAngles({55, 0, 0});
    MaterialPtr mats[4];
    for (int i = 0; i < 4; ++i) mats[i] = Material::Create("m", {0.2f * i, 0.5f, 1.0f, 1.0f});
    GameObject& level = GameObject::Create("Level");
    std::vector<Transform*> sections;
    for (int s = 0; s < 10; ++s) sections.push_back(&GameObject::Create("Section", &level.transform()).transform());
    for (int i = 0; i < n; ++i) {
        GameObject& b = GameObject::Create("Bubble", sections[size_t(i % 10)]);
        b.transform().SetLocalPosition({float(i % 100), 0.0f, float(i / 100)});
        b.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Bubble), mats[i % 4]);
    }
    RenderSystem& rs = e.Module<RenderSystem>();
    const RenderView view = cam.MakeView();
    size_t drawCalls = 0;
    for (auto _ : state) {
        const DrawList& list = rs.BuildDrawList(view);
        drawCalls = list.drawCalls();
        benchmark::DoNotOptimize(&list);
    }
    state.counters["drawCalls"] = double(drawCalls);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderSubmit)->Arg(10000)->Unit(benchmark::kMicrosecond);
