#pragma once
// Curve: a float function of time made of keys (time, value, in and out tangents), evaluated
// between neighbouring keys as a cubic Hermite spline scaled by the gap between their times.
// Before the first key and after the last, the wrap modes decide: Clamp holds the end value,
// Loop repeats the keyed span, PingPong plays it forwards and backwards in turn (so a blink or a
// bob can run forever from a short curve). A plain value type: copy it, compare it, keep it in
// components and particle settings.

#include <cstddef>
#include <vector>

namespace engine {

/// What a curve does outside its keyed span [first key time, last key time].
enum class CurveWrap { Clamp, Loop, PingPong };

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope arriving at the key (value per unit of time)
    float outTangent = 0.0f;  ///< slope leaving the key
    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    Curve() = default;
    /// Keys in increasing time order (see IsOrdered); the loader refuses other orders.
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// A constant curve.
    static Curve Constant(float value);

    /// The value at `t`. No keys: 0; one key: its value. Cost: a binary search over the keys
    /// and one cubic; no allocation. A time that is not finite reads as the first key's time.
    float Evaluate(float t) const;

    /// Before the first key.
    CurveWrap preWrapMode = CurveWrap::Clamp;
    /// After the last key.
    CurveWrap postWrapMode = CurveWrap::Clamp;
    /// `t` brought into the keyed span by the wrap modes.
    float WrapTime(float t) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// True when every key's time is greater than the one before.
    bool IsOrdered() const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
