/*
 * Keeps colour and alpha keys in two separate sorted arrays and samples each on its own. Insert
 * keeps the time order that Sample relies on to find the two keys around a time, and Evaluate
 * handles an empty array itself because Sample needs at least one key.
 */
#include "engine/content/Gradient.h"

#include <glm/common.hpp>

namespace engine {

namespace {

// Index of the first key at or after t, or `count` when t is past every key.
template <class Key>
int FirstAtOrAfter(const std::array<Key, Gradient::kMaxKeys>& keys, int count, float t) {
    int i = 0;
    while (i < count && keys[size_t(i)].time < t) ++i;
    return i;
}

template <class Key, class Get>
auto Sample(const std::array<Key, Gradient::kMaxKeys>& keys, int count, float t, GradientMode mode, Get get) {
    int i = FirstAtOrAfter(keys, count, t);
    // Covers times up to the first key, and also a NaN time, for which the scan stops at once.
    if (i == 0) return get(keys[0]);
    if (i == count) return get(keys[size_t(count - 1)]);
    const Key& b = keys[size_t(i)];
    if (mode == GradientMode::Fixed) return get(b);
    const Key& a = keys[size_t(i - 1)];
    // The scan ensures a.time < t <= b.time, so the divisor is positive even when keys share a
    // time. Keys at 0.2 and 0.6 with t = 0.3 give s = 0.25.
    float s = (t - a.time) / (b.time - a.time);
    return glm::mix(get(a), get(b), s);
}

template <class Key>
bool Insert(std::array<Key, Gradient::kMaxKeys>& keys, uint8_t& count, const Key& key) {
    if (count >= Gradient::kMaxKeys) return false;
    int at = count;
    // The strict comparison puts a key after those with an equal time, so two keys at 0.5 make a
    // hard step in the order they were added.
    while (at > 0 && keys[size_t(at - 1)].time > key.time) {
        keys[size_t(at)] = keys[size_t(at - 1)];
        --at;
    }
    keys[size_t(at)] = key;
    ++count;
    return true;
}

}  // namespace

glm::vec4 Gradient::Evaluate(float t) const {
    glm::vec3 rgb = colourCount_ == 0 ? glm::vec3(1.0f)
                                      : Sample(colours_, colourCount_, t, mode,
                                               [](const GradientColourKey& k) { return k.colour; });
    float a = alphaCount_ == 0 ? 1.0f
                               : Sample(alphas_, alphaCount_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

bool Gradient::AddColourKey(float time, const glm::vec3& colour) {
    return Insert(colours_, colourCount_, GradientColourKey{time, colour});
}

bool Gradient::AddAlphaKey(float time, float alpha) { return Insert(alphas_, alphaCount_, GradientAlphaKey{time, alpha}); }

bool Gradient::operator==(const Gradient& o) const {
    // Only keys within the counts are compared; Clear leaves old ones in the arrays.
    if (mode != o.mode || colourCount_ != o.colourCount_ || alphaCount_ != o.alphaCount_) return false;
    for (int i = 0; i < colourCount_; ++i)
        if (!(colours_[size_t(i)] == o.colours_[size_t(i)])) return false;
    for (int i = 0; i < alphaCount_; ++i)
        if (!(alphas_[size_t(i)] == o.alphas_[size_t(i)])) return false;
    return true;
}

}  // namespace engine

