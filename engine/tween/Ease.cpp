/*
 * Computes tween progress from normalised time. Evaluate clamps the time and picks the curve;
 * short formulas stand in its switch, longer ones in the helpers above it. The helpers rely on
 * that clamp and do not repeat it in full. The in-out curves are built from two halves that meet
 * at 0.5 when t is 0.5, so a change to one half must keep that meeting point.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of equal curvature, where 7.5625 is 2.75 squared. Each added constant is the low
// point of its bounce, chosen so that neighbours meet at 1: at t = 1/2.75 the second piece gives
// 0.25 + 0.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic with amplitude 1 and the given period: the phase shift is period / 4.
float InElastic(float t, float period) {
    // Without this the curve would start slightly off zero: with period 0.3 the formula gives
    // about -0.0005 at t = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = period / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

float OutElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.3f * 1.5f;
    const float s = p / 4.0f;
    // Time now runs from -1 to 1. At 0 the phase shift makes the sine -1, so both halves give 0.5.
    t = t * 2.0f - 1.0f;
    const float wave = std::sin((t - s) * (2.0f * kPi) / p);
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * wave;
    return 0.5f * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

float InOutBack(float t) {
    const float s = kBack * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float InOutCirc(float t) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
    t -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Callers may pass a time slightly outside the range, since TweenRunner accepts a delay as
    // over a hair early. The clamp also keeps the square roots of the Circ curves from getting a
    // negative argument.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float u = t - 1.0f;  // time measured back from the end
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -0.5f * ((2.0f * t - 1.0f) * (2.0f * t - 3.0f) - 1.0f);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return u * u * u + 1.0f;
        case Ease::InOutCubic: {
            // Over the second half d runs from -1 to 0: t = 0.75 gives d = -0.5 and a result of
            // 0.5 * (-0.125 + 2) = 0.9375.
            const float d = 2.0f * t - 2.0f;
            return t < 0.5f ? 4.0f * t * t * t : 0.5f * (d * d * d + 2.0f);
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return -(u * u * u * u - 1.0f);
        case Ease::InOutQuart: {
            const float d = 2.0f * t - 2.0f;
            return t < 0.5f ? 8.0f * t * t * t * t : -0.5f * (d * d * d * d - 2.0f);
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return u * u * u * u * u + 1.0f;
        case Ease::InOutQuint: {
            const float d = 2.0f * t - 2.0f;
            return t < 0.5f ? 16.0f * t * t * t * t * t : 0.5f * (d * d * d * d * d + 2.0f);
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        // The power never reaches zero (2^-10 is left at t = 0), so the start is set by hand; at t
        // = 1 it is exactly 1.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: return InOutExpo(t);
        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc: return InOutCirc(t);
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        case Ease::InOutBack: return InOutBack(t);
        case Ease::InElastic: return InElastic(t, 0.3f);
        case Ease::OutElastic: return OutElastic(t, 0.3f);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Count: break;
    }
    // Reached for Count or a value outside the enumeration, which then acts as Linear.
    return t;
}

}  // namespace engine
