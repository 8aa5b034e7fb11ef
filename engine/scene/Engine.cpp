/*
 * Sets up the engine's services, runs the frame and tears everything down. The constructor
 * publishes the services and feeds log lines and scene loads into the trace; Step then drives
 * input, world, systems and scene loads in a fixed order. Teardown runs the other way, with the
 * global pointers cleared last.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

Engine* Engine::Instance = nullptr;

Engine::Engine() {
    assert(Instance == nullptr && "only one Engine runs at a time");
    Instance = this;
    services_ = {&log_, &trace_, &time_, &random_, &app_, &input_};
    Services::Instance = &services_;
    traceListener_ = log_.AddListener([this](LogLevel level, std::string_view text) {
        trace_.Record("log", LogLevelName(level), {{"text", text}});
    });
    scenes_.onSceneLoaded = [this](const Scene& scene, LoadSceneMode mode) {
        // Only a single load restarts the level clock; an additive load leaves it running.
        if (mode == LoadSceneMode::Single) time_.MarkLevelLoaded();
        trace_.Record("scene", scene.name(), {{"mode", mode == LoadSceneMode::Single ? "single" : "additive"}});
    };
}

Engine::~Engine() {
    // Objects are destroyed with the engine still reachable, so OnDisable/OnDestroy can log.
    scenes_.UnloadAll();
    world_.FlushDestroys();
    while (!modules_.empty()) modules_.pop_back();
    // Closed after objects and modules are gone, so what they log on the way out still reaches the
    // trace through the listener.
    trace_.Close();
    Services::Instance = nullptr;
    Instance = nullptr;
}

void Engine::AddSystem(FramePhase phase, FrameSystem& system) { systems_[size_t(phase)].push_back(&system); }

void Engine::RemoveSystem(FrameSystem& system) {
    // One call drops the system from each phase it was registered for, duplicates included.
    for (auto& list : systems_) std::erase(list, &system);
}

void Engine::RunSystems(FramePhase phase) {
    auto& list = systems_[size_t(phase)];
    // Indexing and rereading size() lets a system register another for the same phase while
    // running: the list may reallocate, and the newcomer runs in this pass.
    for (size_t i = 0; i < list.size(); ++i) list[i]->RunPhase(phase);
}

void Engine::Step(double realSeconds) {
    // A paused application runs no frames (Application::SetPaused): time stands still and no
    // component is called until the platform resumes it.
    if (app_.isPaused()) return;
    time_.BeginFrame(realSeconds);
    trace_.SetClock(time_.frameCount(), time_.timeAsDouble());

    input_.BeginFrame();
    if (inputBackend_) inputBackend_->Poll(time_.frameCount(), input_);
    RunSystems(FramePhase::Input);

    world_.RunStarts();
    RunSystems(FramePhase::Physics);
    world_.RunUpdates();
    RunSystems(FramePhase::Sequences);
    RunSystems(FramePhase::Tweens);
    world_.RunLateUpdates();
    RunSystems(FramePhase::Render);

    world_.FlushDestroys();
    scenes_.FlushLoads();
    RunSystems(FramePhase::EndOfFrame);
    app_.ReapLinkOpeners();
}

void Engine::Quitting() {
    // The flag is set before the hook runs, so a hook that calls Quitting() again returns here.
    if (quitting_) return;
    quitting_ = true;
    app_.NotifyQuitting();
}

}  // namespace engine
