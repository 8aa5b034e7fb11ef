/*
 * Generates PCG32 numbers: each draw advances a 64-bit state and scrambles its previous value into
 * 32 bits. Floats, integers and rotations all draw from that one sequence, so an added or dropped
 * draw shifts the results after it.
 */
#include "engine/platform/Random.h"

#include "engine/base/Services.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Random& Random::Get() {
    assert(Services::Instance && "Random::Get needs a running Engine");
    return *Services::Instance->random;
}

void Random::InitState(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full 2^64 period.
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; shifting 32 bits would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
float Random::value() { return float(NextUInt() >> 8) / float((1u << 24) - 1u); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Rejection keeps the result unbiased for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // For a span of 6 the limit is 4294967292, so the top four values are drawn again.
    uint32_t r;
    do r = NextUInt();
    while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

glm::quat Random::rotation() {
    // Shoemake's uniform quaternion from three uniforms.
    float u1 = value(), u2 = value() * 6.2831853f, u3 = value() * 6.2831853f;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace engine
