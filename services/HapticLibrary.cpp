/*
 * Routes feedback requests to one backend and implements the local one. A request is recorded in
 * the trace first; only then, in a windowed run, is its kind looked up in a fixed table of
 * strengths and durations and passed to the gamepad module. The trace therefore also holds None
 * and headless requests, though neither rumbles.
 */
#include "services/HapticLibrary.h"

#include "engine/haptics/GamepadRumble.h"
#include "engine/scene/Engine.h"

namespace Vorrel::Haptic {

const char* HapticTypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection: return "Selection";
        case HapticTypes::Success: return "Success";
        case HapticTypes::Warning: return "Warning";
        case HapticTypes::Failure: return "Failure";
        case HapticTypes::LightImpact: return "LightImpact";
        case HapticTypes::MediumImpact: return "MediumImpact";
        case HapticTypes::HeavyImpact: return "HeavyImpact";
        case HapticTypes::None: return "None";
    }
    return "None";
}

namespace {
HapticLibrary* g_override = nullptr;
}

HapticLibrary& HapticLibrary::Instance() {
    static LocalHapticLibrary local;
    // The override is read on each call, so a swap takes effect with the next request that asks
    // for the instance.
    return g_override ? *g_override : local;
}

void HapticLibrary::SetInstance(HapticLibrary* library) { g_override = library; }

LocalHapticLibrary::Rumble LocalHapticLibrary::RumbleFor(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection: return {0.25f, 20};
        case HapticTypes::Success: return {0.6f, 120};
        case HapticTypes::Warning: return {0.7f, 150};
        case HapticTypes::Failure: return {0.9f, 250};
        case HapticTypes::LightImpact: return {0.3f, 30};
        case HapticTypes::MediumImpact: return {0.55f, 45};
        case HapticTypes::HeavyImpact: return {0.9f, 60};
        case HapticTypes::None: return {0.0f, 0};
    }
    return {0.0f, 0};
}

void LocalHapticLibrary::Haptic(HapticTypes type, bool /*vibrateWithoutHaptics*/) {
    engine::Engine* e = engine::Engine::Instance;
    if (!e) return;
    e->trace().Record("haptic", HapticTypeName(type), {{"value", int(type)}});
    if (e->app().isHeadless()) return;  // headless runs never touch SDL
    const Rumble r = RumbleFor(type);
    // None maps to 0 milliseconds and stops here, while Success passes strength 0.6 for 120
    // milliseconds.
    if (r.milliseconds > 0) e->Module<engine::GamepadRumble>().Rumble(r.strength, r.milliseconds);
}

}  // namespace Vorrel::Haptic
