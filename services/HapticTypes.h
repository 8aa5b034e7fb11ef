#pragma once
// HapticTypes: the kinds of vibration feedback. The haptics library uses the same names with the
// same values, so a kind is passed through unchanged.

namespace Vorrel::Haptic {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

/// "Selection", "Success", ... ("None" for values outside the list).
const char* HapticTypeName(HapticTypes type);

}  // namespace Vorrel::Haptic
