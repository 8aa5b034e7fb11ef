#pragma once
// GlyphField: turns a glyph's coverage image into the distance field that the atlas stores.
// Glyphs are rasterised at kRasterPixels per em, turned into a signed distance field and shrunk
// to kFieldPixels per em, so one image serves every text size and outline width.

#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphSource.h"

#include <cstdint>
#include <vector>

namespace engine {

class GlyphField {
public:
    /// Atlas resolution: pixels per em of the stored distance field.
    static constexpr int kFieldPixels = 48;
    /// How far, in atlas pixels, the field reaches outside a glyph (bounds outline width).
    static constexpr int kFieldSpread = 6;
    /// Rasterising resolution is kFieldPixels times this; higher gives truer fields.
    static constexpr int kOversample = 4;
    static constexpr int kRasterPixels = kFieldPixels * kOversample;
    /// Empty raster pixels around the ink, so the field has room to fall off.
    static constexpr int kRasterPad = kFieldSpread * kOversample;

    /// `v` rounded up to a whole number of field pixels.
    static int RoundUp(int v) { return (v + kOversample - 1) / kOversample * kOversample; }

    /// Stores the field of a `w` x `h` coverage image (both multiples of kOversample) in `pages`
    /// and fills `m.page`, `m.uvMin`, `m.uvMax`. False when no page could take it.
    bool Store(const std::vector<uint8_t>& coverage, int w, int h, GlyphPages& pages, GlyphMetrics& m);

private:
    std::vector<float> distance_;  // scratch, kept between glyphs
    std::vector<uint8_t> field_;
};

}  // namespace engine
