/*
 * Measures distances at raster resolution, averages each 4 x 4 block into one field pixel, encodes
 * that as a byte and hands the small image to the pages.
 */
#include "engine/text/GlyphField.h"

#include "engine/text/DistanceField.h"

#include <algorithm>

namespace engine {

bool GlyphField::Store(const std::vector<uint8_t>& coverage, int w, int h, GlyphPages& pages, GlyphMetrics& m) {
    SignedDistance(coverage.data(), w, h, distance_);
    int fw = w / kOversample, fh = h / kOversample;
    field_.assign(size_t(fw) * size_t(fh), 0);
    constexpr float blockArea = float(kOversample * kOversample);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            float sum = 0.0f;
            for (int by = 0; by < kOversample; ++by)
                for (int bx = 0; bx < kOversample; ++bx)
                    sum += distance_[size_t(y * kOversample + by) * size_t(w) + size_t(x * kOversample + bx)];
            float d = sum / blockArea / kOversample;  // field pixels, negative inside
            // Distance 0 gives 128, 6 pixels inside gives 255 and 6 outside gives 1; the clamp
            // keeps values beyond that within a byte.
            float v = 128.0f - d / float(kFieldSpread) * 127.0f;
            field_[size_t(y) * size_t(fw) + size_t(x)] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
    m.page = pages.Add(field_.data(), fw, fh, m.uvMin, m.uvMax);
    return m.page != nullptr;
}

}  // namespace engine
