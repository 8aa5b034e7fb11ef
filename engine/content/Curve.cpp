/*
 * Evaluates a keyed curve: Evaluate brings the time into the span through WrapTime, holds the end
 * values, and otherwise finds the two neighbouring keys and blends them with a cubic. This relies
 * on strictly increasing key times, which IsOrdered tests and the constructor doesn't.
 */
#include "engine/content/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so they get slope 0. From (0, 1) to (2, 5) the slope is 2
    // at both keys, which makes the cubic a straight line.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

bool Curve::IsOrdered() const {
    for (size_t i = 1; i < keys_.size(); ++i)
        if (!(keys_[i].time > keys_[i - 1].time)) return false;
    return true;
}

float Curve::WrapTime(float t) const {
    if (keys_.empty()) return t;
    const float first = keys_.front().time, last = keys_.back().time;
    if (!std::isfinite(t)) return first;
    const float span = last - first;
    // A time inside the span counts as Clamp and returns unchanged. Clamp outside it does too,
    // since Evaluate holds the end values.
    const CurveWrap mode = t < first ? preWrapMode : t > last ? postWrapMode : CurveWrap::Clamp;
    if (mode == CurveWrap::Clamp || !(span > 0.0f)) return t;
    const double u = double(t - first);
    // floor also handles times before the first key: with keys from 0 to 2, t = -0.5 gives -0.5 +
    // 2 = 1.5.
    if (mode == CurveWrap::Loop) return first + float(u - double(span) * std::floor(u / double(span)));
    // PingPong: a period of two spans, forwards then backwards.
    const double w = u - 2.0 * double(span) * std::floor(u / (2.0 * double(span)));
    // With keys from 0 to 2, t = 3 gives w = 3 and reads the curve at 4 - 3 = 1, on the way back.
    return first + float(w <= double(span) ? w : 2.0 * double(span) - w);
}

float Curve::Evaluate(float t) const {
    const size_t n = keys_.size();
    if (n == 0) return 0.0f;
    t = WrapTime(t);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; t lies in [k0.time, k1.time).
    size_t lo = 0, hi = n - 1;
    // Keeps keys_[lo].time <= t < keys_[hi].time. The end checks above leave at least two keys
    // here, so `dt` is above zero.
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys_[mid].time <= t) lo = mid;
        else hi = mid;
    }
    const CurveKey& k0 = keys_[lo];
    const CurveKey& k1 = keys_[hi];
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
