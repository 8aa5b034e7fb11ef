#pragma once
// Gradient: a colour function of time in 0..1 made of up to 8 colour keys (RGB) and up to 8
// alpha keys, each sorted by time. Blend mode interpolates linearly between neighbouring keys;
// Fixed mode takes the first key at or after the time. Outside the keys the end keys hold.
// No keys of a kind reads as white / opaque. A plain value type with no heap storage.

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class GradientMode : uint8_t { Blend, Fixed };

struct GradientColourKey {
    float time = 0.0f;
    glm::vec3 colour{1.0f};
    bool operator==(const GradientColourKey&) const = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    GradientMode mode = GradientMode::Blend;

    /// RGBA at `t`. Cost: a scan of at most 8 keys of each kind; no allocation.
    glm::vec4 Evaluate(float t) const;

    /// Adds a key at its place in time order. Returns false (and changes nothing) when the
    /// gradient already holds kMaxKeys keys of that kind.
    bool AddColourKey(float time, const glm::vec3& colour);
    bool AddAlphaKey(float time, float alpha);
    void Clear() { colourCount_ = alphaCount_ = 0; }

    int colourKeyCount() const { return colourCount_; }
    int alphaKeyCount() const { return alphaCount_; }
    const GradientColourKey& colourKey(int i) const { return colours_[size_t(i)]; }
    const GradientAlphaKey& alphaKey(int i) const { return alphas_[size_t(i)]; }

    bool operator==(const Gradient& other) const;

private:
    std::array<GradientColourKey, kMaxKeys> colours_{};
    std::array<GradientAlphaKey, kMaxKeys> alphas_{};
    uint8_t colourCount_ = 0;
    uint8_t alphaCount_ = 0;
};

}  // namespace engine
