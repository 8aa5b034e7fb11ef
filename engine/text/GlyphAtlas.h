#pragma once
// GlyphAtlas: one page of glyph images packed into a single-channel bitmap, as signed distance
// fields (128 = the outline, above = inside), so one image draws sharp text at any size and
// gives outlines for free. Shelf packing; glyphs are added on first use and never removed. A
// face that fills a page opens another (GlyphPages), so the set of characters is not bounded by
// one texture. The bitmap lives in memory; renderers upload it again whenever `version` changes.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 1024);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Row-major bytes, width() x height(), row 0 first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Bumped by every change of the pixels.
    uint32_t version() const { return version_; }

    /// Copies a `w` x `h` image into a free spot. Returns false when the page is full.
    /// `uvMin`/`uvMax` receive the spot in 0..1 atlas coordinates.
    bool Add(const uint8_t* image, int w, int h, glm::vec2& uvMin, glm::vec2& uvMax);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    uint32_t version_ = 1;
};

/// The pages of one face: images go to the newest page, and a new page opens when it is full,
/// up to `maxPages`. Pages never move, so glyphs may keep pointers to them.
class GlyphPages {
public:
    explicit GlyphPages(int pageSize = 1024, int maxPages = 16) : pageSize_(pageSize), maxPages_(maxPages) {}

    /// Stores the image; null when it is larger than a page or every page is full.
    const GlyphAtlas* Add(const uint8_t* image, int w, int h, glm::vec2& uvMin, glm::vec2& uvMax);
    size_t pageCount() const { return pages_.size(); }
    const GlyphAtlas& page(size_t i) const { return *pages_[i]; }

private:
    int pageSize_;
    int maxPages_;
    std::vector<std::unique_ptr<GlyphAtlas>> pages_;
};

}  // namespace engine
