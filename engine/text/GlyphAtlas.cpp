/*
 * Packs glyph images left to right along shelves stacked down a page, and opens another page when
 * the newest one refuses an image. A refused image copies no pixels and leaves the version and the
 * UV outputs as they were. Older pages are not tried again, even if a small image would still fit
 * there.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGap = 1;  // empty pixels between glyphs so linear filtering never bleeds
}

GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), 0) {}

bool GlyphAtlas::Add(const uint8_t* image, int w, int h, glm::vec2& uvMin, glm::vec2& uvMax) {
    if (w + kGap > width_ || h + kGap > height_) return false;
    // With shelfX_ at 80 on a 100-wide page, a 30-wide image would need 111, so a new shelf starts
    // below the tallest image of this one.
    if (shelfX_ + w + kGap > width_) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kGap > height_) return false;
    int x = shelfX_ + kGap;
    int y = shelfY_ + kGap;
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[size_t(y + row) * size_t(width_) + size_t(x)], image + size_t(row) * size_t(w), size_t(w));
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h);
    uvMin = {float(x) / float(width_), float(y) / float(height_)};
    uvMax = {float(x + w) / float(width_), float(y + h) / float(height_)};
    ++version_;
    return true;
}

}  // namespace engine

namespace engine {

const GlyphAtlas* GlyphPages::Add(const uint8_t* image, int w, int h, glm::vec2& uvMin, glm::vec2& uvMax) {
    if (!pages_.empty() && pages_.back()->Add(image, w, h, uvMin, uvMax)) return pages_.back().get();
    if (int(pages_.size()) >= maxPages_) return nullptr;
    pages_.push_back(std::make_unique<GlyphAtlas>(pageSize_, pageSize_));
    if (pages_.back()->Add(image, w, h, uvMin, uvMax)) return pages_.back().get();
    pages_.pop_back();  // larger than a page: no use keeping the empty one
    return nullptr;
}

}  // namespace engine
