#pragma once
// Engine: the running game's runtime. It owns the world of objects, the scenes, the clock, input,
// the log, the trace, random numbers and the application facts, and runs one frame at a time.
//
// One frame, in this order:
//   1. input     the backend delivers this frame's touches and keys
//   2. starts    pending Start()s
//   3. physics   fixed steps (trigger and mover-hit callbacks fire here)      [FramePhase::Physics]
//   4. updates   Update()
//   5. sequences suspended sequences resume                                   [FramePhase::Sequences]
//   6. tweens    running tweens advance                                       [FramePhase::Tweens]
//   7. late      LateUpdate()
//   8. render    the frame is drawn (nothing headless unless a screenshot)    [FramePhase::Render]
//   9. end       deferred destroys, then pending scene loads                  [FramePhase::EndOfFrame]
//
// `Engine::Instance` is the engine that is running; there is at most one at a time. It publishes its
// clock, input, log, trace, random numbers and application facts in `Services::Instance`, which is
// how the modules below the scene layer reach them.

#include "engine/base/Services.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

enum class FramePhase { Input, Physics, Sequences, Tweens, Render, EndOfFrame, Count };

/// An engine module that runs at one or more points of the frame (physics, tweens, render...).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(FramePhase phase) = 0;
};

/// A service of the engine made on first use (physics world, tween runner, renderer...).
/// Modules outlive every object: they are destroyed after all scenes are unloaded, newest first.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

class Engine {
public:
    static Engine* Instance;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Logger& log() { return log_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    Application& app() { return app_; }

    void SetInputBackend(InputBackend* backend) { inputBackend_ = backend; }
    /// Registers a system for a phase; systems of one phase run in registration order.
    void AddSystem(FramePhase phase, FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    /// Runs one frame after `realSeconds` of real time. Does nothing while the application is
    /// paused (Application::SetPaused).
    void Step(double realSeconds);
    /// Runs one headless frame: exactly 1 / targetFrameRate of real and game time.
    void StepHeadless() { Step(time_.headlessStep()); }

    /// Calls the application's quit hook once (window closed, run over).
    void Quitting();

    /// The module of type T, made with `T(Engine&)` on first use. T derives from EngineModule.
    template <class T>
    T& Module() {
        const void* key = ModuleKey<T>();
        for (auto& [k, m] : modules_)
            if (k == key) return static_cast<T&>(*m);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        modules_.emplace_back(key, std::move(made));
        return ref;
    }
    /// The module of type T if one was made, else null.
    template <class T>
    T* FindModule() const {
        for (auto& [k, m] : modules_)
            if (k == ModuleKey<T>()) return static_cast<T*>(m.get());
        return nullptr;
    }

private:
    void RunSystems(FramePhase phase);
    template <class T>
    static const void* ModuleKey() {
        static const char key = 0;
        return &key;
    }

    // Order matters: the world and scenes go before the services they log through.
    Logger log_;
    Trace trace_;
    Time time_;
    Random random_;
    Application app_;
    Input input_;
    World world_;
    SceneManager scenes_;
    Services services_;
    InputBackend* inputBackend_ = nullptr;
    std::array<std::vector<FrameSystem*>, size_t(FramePhase::Count)> systems_;
    std::vector<std::pair<const void*, std::unique_ptr<EngineModule>>> modules_;
    int traceListener_ = 0;
    bool quitting_ = false;
};

}  // namespace engine
