// Renderer costs: building the frame's draw list (no GPU), and whole frames drawn offscreen.

#include "AllocationCount.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>

using namespace engine;

// Per frame: N mesh renderers of 4 materials (a bubble floor under sections of a level) culled to
// the camera's view and put into batches. Counters: draw calls of the built list, renderers
// submitted and culled, and the cost per renderer that exists.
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
        b.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Dome), mats[i % 4]);
    }
    RenderSystem& rs = e.Module<RenderSystem>();
    const RenderView view = cam.MakeView();
    for (int warm = 0; warm < 3; ++warm) rs.BuildDrawList(view);  // bounds, tree, batch storage
    const size_t before = AllocationCount();
    for (auto _ : state) {
        const DrawList& list = rs.BuildDrawList(view);
        benchmark::DoNotOptimize(&list);
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["drawCalls"] = double(rs.lastFrame().drawCalls);
    state.counters["submitted"] = double(rs.lastFrame().submitted);
    state.counters["culled"] = double(rs.lastFrame().culled);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenderSubmit)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- whole frames through software OpenGL ---------------------------------------------------
//
// The scene: N unit boxes of one material in a square grid at 1.5 m pitch centred on the origin,
// on a floor, lit by a directional light with shadows, seen at 540x960 by a perspective camera
// looking down at 55 degrees. The camera frames the 45 x 45 square of the middle of the grid
// (2,025 boxes): the whole grid of 200 or 2,000, the middle of the 20,000. Each iteration draws
// a frame offscreen (the context screenshots use) and waits for the GPU to finish it.
//
// A perspective view of a square shows a trapezoid of ground, so this camera, which holds all of
// the 2,000 grid, sees 4,519 boxes of the 20,000, not a tenth. The LongLens benchmarks frame the
// same square as tightly as a 55-degree view can: a 20-degree lens from far off, its near and far
// planes just before and after the square; it sees 2,000 boxes of the small grid and 2,324 of the
// large one.
//
// The scene is still, and a still shadow map is kept (RenderSystem::reuseShadowMaps); these
// benchmarks draw it afresh each frame, as when anything moves, except the Still and OneMover
// ones.
//
// Each draws with the samples a pixel its counter "msaa" gives: 0 (the automatic choice on the
// software rasteriser), except BM_RenderFrame's second argument, which draws the 2,000 grid with
// 4 as well (what a GPU gets by default).

namespace {

constexpr int kFrameWidth = 540, kFrameHeight = 960;
constexpr float kPitch = 1.5f;

struct GridScene {
    Engine e;
    RenderSystem& rs = e.Module<RenderSystem>();
    Camera* camera = nullptr;
    Light* light = nullptr;
    Transform* middle = nullptr;  // the box nearest the grid's centre

    /// N `shape`s scaled by `size` (unit boxes by default).
    explicit GridScene(int n, PrimitiveType shape = PrimitiveType::Cube, float size = 1.0f) {
        e.app().screenWidth = kFrameWidth;
        e.app().screenHeight = kFrameHeight;
        const int side = int(std::ceil(std::sqrt(double(n))));
        const float half = 0.5f * kPitch * float(side - 1);
        MaterialPtr box = Material::Create("Box", {0.9f, 0.45f, 0.3f, 1.0f});
        for (int i = 0; i < n; ++i) {
            GameObject& b = GameObject::Create("Box");
            b.transform().SetPosition({float(i % side) * kPitch - half, shape == PrimitiveType::Cube ? 0.5f : 0.0f,
                                       float(i / side) * kPitch - half});
            b.transform().SetLocalScale(glm::vec3(size));
            b.AddComponent<MeshRenderer>(PrimitiveMesh::Get(shape), box);
            if (i == (side / 2) * side + side / 2) middle = &b.transform();
        }
        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
        floor.transform().SetLocalScale({2.0f * half + 4.0f, 0.2f, 2.0f * half + 4.0f});
        floor.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Cube),
                                         Material::Create("Floor", {0.8f, 0.82f, 0.85f, 1.0f}));
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        light = &sun.AddComponent<Light>();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        // 72 m up and 118 m back, the square's near corners sit just inside the bottom corners of
        // the portrait view and its far edge just inside the far plane (which ends the view there).
        camera->farClipPlane = 150.0f;
        light->shadowDistance = camera->farClipPlane;  // shadows over the whole view
        cam.transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        PlaceCamera({0.0f, 72.0f, -118.0f});
    }
    void PlaceCamera(const glm::vec3& p) { camera->transform().SetPosition(p); }
    void UseLongLens() {
        camera->fieldOfView = 20.0f;
        camera->nearClipPlane = 325.5f;
        camera->farClipPlane = 366.4f;
        light->shadowDistance = camera->farClipPlane;
        PlaceCamera({0.0f, 270.3f, -217.8f});
    }
};

void RunFrames(benchmark::State& state, GridScene& scene, bool keepStillShadows = false,
               const std::function<void()>& beforeEachFrame = {}, int msaa = 0) {
    scene.rs.reuseShadowMaps = keepStillShadows;
    scene.rs.msaa = msaa;
    for (int warm = 0; warm < 3; ++warm) {  // the first frame makes the context
        if (beforeEachFrame) beforeEachFrame();
        if (!scene.rs.DrawFrameNow(kFrameWidth, kFrameHeight)) {
            state.SkipWithError("no offscreen OpenGL context");
            return;
        }
    }
    const size_t before = AllocationCount();
    for (auto _ : state) {
        if (beforeEachFrame) beforeEachFrame();
        if (!scene.rs.DrawFrameNow(kFrameWidth, kFrameHeight)) break;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    const RenderSystem::FrameStats& s = scene.rs.lastFrame();
    state.counters["drawCalls"] = double(s.drawCalls);
    state.counters["submitted"] = double(s.submitted);
    state.counters["culled"] = double(s.culled);
    state.counters["shadowCasters"] = double(s.shadowCasters);
    state.counters["triangles"] = double(s.triangles);
    state.counters["shadowMapDrawn"] = double(s.shadowMapDrawn);
    state.counters["settledCasters"] = double(s.settledCasters);
    state.counters["settledLayerDrawn"] = double(s.settledLayerDrawn);
    state.counters["msaa"] = double(scene.rs.msaaInUse());
}

}  // namespace

static void BM_RenderFrame(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    RunFrames(state, scene, false, {}, int(state.range(1)));
}
BENCHMARK(BM_RenderFrame)->Args({200, 0})->Args({2000, 0})->Args({2000, 4})->Args({20000, 0})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

static void BM_RenderFrameNoShadows(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    scene.light->shadows = false;
    RunFrames(state, scene);
}
BENCHMARK(BM_RenderFrameNoShadows)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The camera at the grid's centre, same angle: half the boxes are behind it.
static void BM_RenderFrameHalfBehind(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    scene.PlaceCamera({0.0f, 72.0f, 0.0f});
    RunFrames(state, scene);
}
BENCHMARK(BM_RenderFrameHalfBehind)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The 20-degree framing of the 45 x 45 square (see above).
static void BM_RenderFrameLongLens(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    scene.UseLongLens();
    RunFrames(state, scene);
}
BENCHMARK(BM_RenderFrameLongLens)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Nothing moves: after the first frame the shadow map is kept.
static void BM_RenderFrameStill(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    RunFrames(state, scene, true);
}
BENCHMARK(BM_RenderFrameStill)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// As in play: the map is kept when it can be, and one box (the avatar) moves every frame, so the
// map is drawn every frame; the settled boxes' layer of it is kept.
static void BM_RenderFrameOneMover(benchmark::State& state) {
    GridScene scene(int(state.range(0)));
    const glm::vec3 home = scene.middle->position();
    int step = 0;
    RunFrames(state, scene, true, [&] {
        step = (step + 1) % 60;
        scene.middle->SetPosition(home + glm::vec3(0.01f * float(step), 0.0f, 0.0f));
    });
}
BENCHMARK(BM_RenderFrameOneMover)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same grid and camera with a 1.2 m bubble in each place (some ten pixels across, as on a
// bubble board), drawn with their coarser stand-ins (second argument 1) or always whole (0).
static void BM_RenderFrameBubbles(benchmark::State& state) {
    GridScene scene(int(state.range(0)), PrimitiveType::Dome, 1.2f);
    scene.rs.meshLods = state.range(1) != 0;
    RunFrames(state, scene);
}
BENCHMARK(BM_RenderFrameBubbles)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
