/*
 * Gates feedback requests on the player's vibration setting and passes them to the current
 * HapticLibrary backend. The repeat form adds a throttle on lastTimeUsed, which the two-argument
 * overload feeds from the engine clock.
 */
#include "services/HapticManager.h"

#include "core/SaveManager.h"
#include "engine/time/Time.h"
#include "services/HapticLibrary.h"

namespace Vorrel::Haptic {

float HapticManager::lastTimeUsed = 0.0f;

bool HapticManager::VibrationsOn() {
    return SaveManager::saveContainer && SaveManager::saveContainer->settings.isVibrationsOn;
}

void HapticManager::CallHaptic(HapticTypes _hapticType) {
    if (VibrationsOn()) HapticLibrary::Instance().Haptic(_hapticType, false);
}

bool HapticManager::CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay) {
    return CallHapticOnRepeat(_hapticType, repeatDelay, engine::Time::Get().time());
}

bool HapticManager::CallHapticOnRepeat(HapticTypes _hapticType, float repeatDelay, float now) {
    // With lastTimeUsed 2.0 and a delay of 0.5, a request at 2.5 is refused and one at 2.6 passes.
    // The negated form also refuses a NaN time.
    if (!(now > lastTimeUsed + repeatDelay)) return false;
    lastTimeUsed = now;
    if (VibrationsOn()) HapticLibrary::Instance().Haptic(_hapticType, false);
    return true;
}

}  // namespace Vorrel::Haptic
