#pragma once
// GlyphAtlas: one font's glyph images packed into a single-channel bitmap, as signed distance
// fields (128 = the outline, above = inside), so one image draws sharp text at any size and
// gives outlines for free. Shelf packing; glyphs are added on first use and never removed.
// The bitmap lives in memory; the UI renderer uploads it again whenever `version` changes.

#include <cstdint>
#include <glm/vec2.hpp>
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

    /// Copies a `w` x `h` image into a free spot. Returns false when the atlas is full.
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

}  // namespace engine
