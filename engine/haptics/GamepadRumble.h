#pragma once
// GamepadRumble: vibration of a game controller, the desktop's stand-in for a phone's haptic
// motor; an engine module, `Engine::Instance->Module<GamepadRumble>()`.
//
// Only windowed runs touch SDL: on the first request the controller subsystem is opened and the
// first connected controller that can rumble is taken (looked for again on later requests while
// none is found). Headless runs, or machines without such a controller, do nothing.

#include "engine/scene/Engine.h"

#include <cstdint>

struct _SDL_GameController;

namespace engine {

class GamepadRumble final : public EngineModule {
public:
    explicit GamepadRumble(Engine& engine) : engine_(engine) {}
    ~GamepadRumble() override;

    /// Rumbles at `strength` (0..1, clamped) for `milliseconds`; a new request replaces one still
    /// running. Returns true when a controller took it.
    bool Rumble(float strength, uint32_t milliseconds);

private:
    bool EnsureController();

    Engine& engine_;
    _SDL_GameController* controller_ = nullptr;
    bool subsystemOpen_ = false;
    bool subsystemFailed_ = false;
};

}  // namespace engine
