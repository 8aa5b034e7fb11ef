// The shipped UI scene's cost per frame. The real game boots headless (boot, Gameplay, UI); then
// every screen is made visible at once (start screen, both HUDs with the bar and the step row,
// the virtual stick and the twin sticks, the fade) so the walk covers everything the scene
// holds. BM_ScreensFrame is the layout plus the draw list (what a drawn frame pays for the UI);
// BM_GameIdleFrame is the game's idle frame: the shipped game booted to its start screen, trace
// off, nothing touched, a whole headless frame (the blink, the tutorial hand, the avatar's idle
// clip; no layout, as nothing it reads changes). Both report heap allocations per frame.
// BM_GameDrawnIdleFrame is that frame drawn. BM_BootToScreens is the start-up up to the first
// frame with the screens shown.

#include "AllocationCount.h"
#include "app/GameSetup.h"
#include "core/SaveManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/ScreenUI.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct GameWorld {
    Engine e;
    GameSetup game;
    std::string dataDir;
    bool ok = false;

    explicit GameWorld(int frames = 5) {
        e.log().echoProblems = false;
        char pattern[] = "/tmp/tunnix-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) dataDir = made;
        e.app().SetPersistentDataPath(dataDir);
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        ok = game.Install(e, "", TUNNIX_SOURCE_DIR "/content");
        for (int i = 0; i < frames; ++i) e.StepHeadless();
    }
    ~GameWorld() {
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
        Vorrel::SaveManager::saveContainer.reset();
    }
    /// Shows every screen's content and every part of the upper HUD.
    int ShowEverything() {
        std::vector<Vorrel::ScreenUI*> screens;
        FindObjectsOfType(screens, true);
        for (Vorrel::ScreenUI* s : screens)
            if (s->parentGO) s->parentGO->SetActive(true);
        for (Vorrel::ScreenUI* s : screens) {
            auto* hud = dynamic_cast<Vorrel::ScreenHUDHigh*>(s);
            if (!hud) continue;
            hud->ChooseDisplay(Vorrel::LevelSettings::LevelProgressionType::Bar);
            if (hud->progressionSteps.progressStep) hud->progressionSteps.progressStep->SetActive(true);
            hud->ShowVirtualStick(true);
            hud->EnableTwinSticks(true);
        }
        return int(screens.size());
    }
};

void BM_ScreensFrame(benchmark::State& state) {
    GameWorld w;
    if (!w.ok) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    const int screens = w.ShowEverything();
    UiSystem& ui = w.e.Module<UiSystem>();
    ui.BuildDrawList();  // glyphs rasterised, layouts built
    size_t quads = 0;
    const size_t before = AllocationCount();
    for (auto _ : state) quads = ui.BuildDrawList().quadCount();
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["quads"] = double(quads);
    state.counters["screens"] = screens;
}
BENCHMARK(BM_ScreensFrame)->Unit(benchmark::kMicrosecond);

void BM_GameIdleFrame(benchmark::State& state) {
    GameWorld w;
    if (!w.ok) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) w.e.StepHeadless();
    const size_t before = AllocationCount();
    for (auto _ : state) w.e.StepHeadless();
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_GameIdleFrame)->Unit(benchmark::kMicrosecond);

// The same idle start screen drawn: each iteration a whole headless frame, then the frame drawn
// offscreen at 540x960 (the 3D view with its shadows, then the UI) and finished on the GPU (the
// software rasteriser here), as a window would draw it. The avatar's idle clip moves it, so its
// shadow is drawn over the kept layer of the still level every frame.
void BM_GameDrawnIdleFrame(benchmark::State& state) {
    GameWorld w;
    if (!w.ok) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    w.e.app().screenWidth = 540;
    w.e.app().screenHeight = 960;
    RenderSystem& rs = w.e.Module<RenderSystem>();
    for (int i = 0; i < 60; ++i) {
        w.e.StepHeadless();
        if (!rs.DrawFrameNow(540, 960)) {
            state.SkipWithError("no offscreen OpenGL context");
            return;
        }
    }
    const size_t before = AllocationCount();
    for (auto _ : state) {
        w.e.StepHeadless();
        if (!rs.DrawFrameNow(540, 960)) break;
    }
    state.counters["allocs/frame"] = double(AllocationCount() - before) / double(state.iterations());
    state.counters["shadowMapDrawn"] = double(rs.lastFrame().shadowMapDrawn);
    state.counters["settledCasters"] = double(rs.lastFrame().settledCasters);
    state.counters["shadowCasters"] = double(rs.lastFrame().shadowCasters);
    state.counters["msaa"] = double(rs.msaaInUse());
}
BENCHMARK(BM_GameDrawnIdleFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// In-process start-up: content types, the build list, the boot scene, then the frames that load
// Gameplay and UI and show the screens (the screens are up after frame 2). The process's own
// start (dynamic linking, the font library) comes on top.
void BM_BootToScreens(benchmark::State& state) {
    for (auto _ : state) {
        GameWorld w(2);
        if (!w.ok) {
            state.SkipWithError("the shipped content did not load");
            return;
        }
    }
}
BENCHMARK(BM_BootToScreens)->Unit(benchmark::kMillisecond);

}  // namespace
