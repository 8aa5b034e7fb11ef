#pragma once
// Signed distance fields from coverage images (glyphs, generated sprites).

#include <cstdint>
#include <vector>

namespace engine {

/// Signed distance, in pixels, from each pixel centre of a `w` x `h` coverage image (0..255,
/// 128 and above counts as inside) to the shape's edge: negative inside, positive outside.
/// Exact Euclidean distances (two-pass squared distance transform); cost O(w * h).
void SignedDistance(const uint8_t* coverage, int w, int h, std::vector<float>& out);

}  // namespace engine
