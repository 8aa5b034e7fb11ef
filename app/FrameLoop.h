#pragma once
// FrameLoop: the run's frames, one per Step(). A desktop or headless run calls Step() until it
// returns false; a browser page calls it from requestAnimationFrame (emscripten_set_main_loop),
// where a frame must return to the browser instead of waiting, sleeping or looping.
//
// Headless, each Step() is exactly one StepHeadless frame (watching, kept to real time). In a
// window, a Step() while the application is paused only handles the window's events (on the
// desktop it waits for them); otherwise it paces, fits the picture to the window, steps the
// engine (the render phase draws into the window) and presents. A scene that failed to load puts
// the content error screen up from the next frame on (exit code 3 at the end).

#include "app/LevelWatch.h"
#include "app/Options.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

#include <chrono>

class FrameLoop {
public:
    /// `window` null: headless. `watch` may be null.
    FrameLoop(engine::Engine& e, const Options& o, engine::Window* window, engine::RenderSystem& renderer,
              LevelWatch* watch);

    /// Runs one frame. False once the run is over (the frames asked for, a quit, a closed window,
    /// a trace that cannot be written, a headless content failure); exitCode() is then its code.
    bool Step();
    int exitCode() const { return code_; }

private:
    bool StepHeadless();
    bool StepWindowed();
    /// The frame just run was the last: the game quit or the asked frames are done.
    bool RunEnds() const;

    engine::Engine& e_;
    const Options& o_;
    engine::Window* window_;
    engine::RenderSystem& renderer_;
    LevelWatch* watch_;
    long headlessFrames_ = 0;
    std::chrono::steady_clock::time_point due_;
    bool started_ = false;
    bool errorScreen_ = false;
    int code_ = 0;
};
