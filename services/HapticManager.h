#pragma once
// HapticManager: vibration feedback by kind, unless the player switched vibrations off (the save
// record's settings.isVibrationsOn; with no record loaded yet nothing plays). A plain call plays
// now; a throttled call is for feedback requested every frame. Requests reach HapticLibrary with
// the plain-vibration fall-back off.

#include "services/HapticTypes.h"

namespace Vorrel::Haptic {

class HapticManager {
public:
    /// Game time (seconds) of the last throttled request that passed; 0 at program start, shared
    /// by every kind.
    static float lastTimeUsed;
    /// The repeat delay for feedback that comes in bursts (pops along a slide, coins arriving):
    /// a tenth of a second lets a run of them be felt as a run, not as one long buzz.
    static constexpr float kBurstRepeatDelay = 0.1f;

    /// Plays `_hapticType` now. Neither reads nor moves `lastTimeUsed`.
    static void CallHaptic(HapticTypes _hapticType);
    /// Plays `_hapticType` only when the game time is strictly later than lastTimeUsed +
    /// `repeatDelay`. A request that passes moves lastTimeUsed even while vibrations are off, so
    /// switching them on releases no burst. Returns whether the request passed the throttle.
    static bool CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay);
    /// The same at game time `now` (tests give the time directly).
    static bool CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay, float now);

private:
    static bool VibrationsOn();
};

}  // namespace Vorrel::Haptic
