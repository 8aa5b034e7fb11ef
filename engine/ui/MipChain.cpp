#include "engine/ui/MipChain.h"

#include <algorithm>
#include <cassert>

namespace engine {

MipChain::MipChain(const uint8_t* rgba, int width, int height) {
    assert(width > 0 && height > 0);
    size_t total = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        levels_.push_back({w, h, total});
        total += size_t(w) * size_t(h) * 4;
    }
    pixels_.resize(total);
    const uint8_t* from = rgba;
    int fromW = width, fromH = height;
    for (const Stored& l : levels_) {
        uint8_t* to = pixels_.data() + l.offset;
        for (int y = 0; y < l.height; ++y) {
            // A side already 1 texel long is not halved: both samples are the same row or column.
            const int y0 = std::min(2 * y, fromH - 1), y1 = std::min(2 * y + 1, fromH - 1);
            for (int x = 0; x < l.width; ++x) {
                const int x0 = std::min(2 * x, fromW - 1), x1 = std::min(2 * x + 1, fromW - 1);
                const uint8_t* a = from + (size_t(y0) * size_t(fromW) + size_t(x0)) * 4;
                const uint8_t* b = from + (size_t(y0) * size_t(fromW) + size_t(x1)) * 4;
                const uint8_t* c = from + (size_t(y1) * size_t(fromW) + size_t(x0)) * 4;
                const uint8_t* d = from + (size_t(y1) * size_t(fromW) + size_t(x1)) * 4;
                uint8_t* out = to + (size_t(y) * size_t(l.width) + size_t(x)) * 4;
                // Rows averaged, then the two results, each rounded: the order and rounding the
                // software rasteriser's own filtering gives, so pictures match it to the bit.
                for (int k = 0; k < 4; ++k) out[k] = uint8_t(((a[k] + b[k] + 1) / 2 + (c[k] + d[k] + 1) / 2 + 1) / 2);
            }
        }
        from = to;
        fromW = l.width;
        fromH = l.height;
    }
}

MipChain::Level MipChain::level(int i) const {
    assert(i >= 1 && i <= levels());
    const Stored& l = levels_[size_t(i - 1)];
    return {l.width, l.height, pixels_.data() + l.offset};
}

}  // namespace engine
