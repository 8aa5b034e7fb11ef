#pragma once
// HapticLibrary: the device haptics the game asks for feedback. The local backend traces every
// request (kind "haptic", name = the kind, field "value") and, in a windowed run, rumbles the
// first game controller that can (a short strength and length per kind); tests put a recording
// backend in its place.

#include "services/HapticTypes.h"

#include <cstdint>

namespace Vorrel::Haptic {

class HapticLibrary {
public:
    virtual ~HapticLibrary() = default;
    /// Plays feedback of `type`. `vibrateWithoutHaptics` asks for a plain vibration on devices
    /// that have no haptic support.
    virtual void Haptic(HapticTypes type, bool vibrateWithoutHaptics) = 0;

    /// The backend in use: the one set with SetInstance, else the local backend.
    static HapticLibrary& Instance();
    /// Puts `library` in place of the local backend (null restores it). The caller keeps ownership.
    static void SetInstance(HapticLibrary* library);
};

/// Traces each request and rumbles a game controller in windowed runs.
class LocalHapticLibrary final : public HapticLibrary {
public:
    struct Rumble {
        float strength;  // 0..1
        uint32_t milliseconds;
    };
    /// How each kind feels on a controller; None is silent.
    static Rumble RumbleFor(HapticTypes type);

    void Haptic(HapticTypes type, bool vibrateWithoutHaptics) override;
};

}  // namespace Vorrel::Haptic
