#pragma once
// Random: the game's seeded random numbers (PCG32), the same sequence on every machine for the
// same seed, so headless runs with `--seed` repeat exactly.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    /// The generator of the running engine.
    static Random& Get();

    explicit Random(uint64_t seed = 0) { InitState(seed); }
    void InitState(uint64_t seed);

    uint32_t NextUInt();
    /// Uniform in [0, 1] (both ends included).
    float value();
    /// Uniform in [min, max] (both included); min > max is allowed and swaps the roles.
    float Range(float min, float max);
    /// Uniform integer in [min, max) (max excluded); returns min when max <= min.
    int Range(int min, int max);
    /// A uniformly distributed rotation.
    glm::quat rotation();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
