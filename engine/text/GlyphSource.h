#pragma once
// GlyphSource: what text layout needs to know about a font. Every figure is per em (a font size
// of 1 unit), y up from the baseline, so a layout scales a glyph by the label's font size.
// Font implements it from a TrueType file; tests implement it with fixed metrics.

#include <glm/vec2.hpp>

namespace engine {

struct GlyphMetrics {
    /// Pen advance to the next glyph.
    float advance = 0.0f;
    /// The glyph's quad relative to the pen on the baseline (includes the distance-field margin).
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    /// Where the quad's image lies in the font's atlas, 0..1 (v = 0 at the atlas's first row).
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    /// False for glyphs with nothing to draw (space) or when the atlas is full.
    bool visible = false;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// The metrics of `codepoint`. A character the font lacks gives the font's missing-glyph box.
    /// The reference stays valid until the source is destroyed.
    virtual const GlyphMetrics& Glyph(char32_t codepoint) = 0;
    /// Extra advance between the pair `left`, `right` (usually negative or 0).
    virtual float Kerning(char32_t left, char32_t right) = 0;
    /// Height above the baseline of the tallest glyphs (positive).
    virtual float ascent() const = 0;
    /// Depth below the baseline of the deepest glyphs (positive).
    virtual float descent() const = 0;
    /// Baseline-to-baseline distance of consecutive lines.
    virtual float lineHeight() const = 0;
};

}  // namespace engine
