#pragma once
// Ease: the shape of a tween's progress. Evaluate maps normalised time t in 0..1 to progress
// (0 at t = 0, 1 at t = 1; Back and Elastic overshoot on the way). The curves are the classic
// Penner equations with their usual constants: Back overshoots with s = 1.70158 (in-out: s × 1.525),
// Elastic has period 0.3 (in-out: 0.45) and amplitude 1. Expo and Elastic return exactly 0 and 1 at
// the ends. The default of every tween is OutQuad.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

/// Progress at normalised time `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace engine
