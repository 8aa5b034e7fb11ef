/*
 * Plays vibration requests on an SDL game controller that is looked up on demand. A request first
 * makes sure a controller is open: one that is still attached is reused, a detached one is closed
 * and the connected devices are scanned again. Failing to load the library or start the subsystem
 * is remembered, so it is logged once and not retried, while a scan that finds nothing runs again
 * on the next request.
 */
#include "engine/haptics/GamepadRumble.h"

#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"

#include <algorithm>
#include <string>

namespace engine {

// The controller is closed before its subsystem shuts down, since the handle belongs to that
// subsystem.
GamepadRumble::~GamepadRumble() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadRumble::EnsureController() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (engine_.app().isHeadless() || subsystemFailed_) return false;
    if (!subsystemOpen_) {
        std::string library;
        if (!SdlLibrary::Open(library)) {
            Log::Info("No game controller support (" + library + "); haptics are traced only.");
            subsystemFailed_ = true;
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Info(std::string("No game controller support (") + SDL_GetError() + "); haptics are traced only.");
            subsystemFailed_ = true;
            return false;
        }
        subsystemOpen_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            Log::Info(std::string("Haptics rumble the game controller \"") + SDL_GameControllerName(c) + "\".");
            return true;
        }
        SDL_GameControllerClose(c);
    }
    return false;
}

bool GamepadRumble::Rumble(float strength, uint32_t milliseconds) {
    if (!EnsureController()) return false;
    // Strength 0.5 gives 32767 after truncation, and 16383 for the high-frequency motor.
    const auto level = uint16_t(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    // The low-frequency motor carries the weight, the high one the crispness of short taps.
    return SDL_GameControllerRumble(controller_, level, uint16_t(level / 2), milliseconds) == 0;
}

}  // namespace engine
