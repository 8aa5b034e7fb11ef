#pragma once
// GlyphSource: what text layout needs of a font. Every figure is per em (a font size of 1 unit),
// y up from the baseline, so a layout scales a glyph by the label's font size.
//
// A source is an ordered list of faces. Layout asks which face draws each code point
// (`FaceFor`), cuts the text into runs of one face, one script and one direction, and has each
// run shaped (`Shape`): the run's code points become positioned glyphs, joined and reordered the
// way the face's tables say (Arabic letters take their joining forms, marks sit on their bases).
// Font implements it with HarfBuzz and FreeType; tests implement it with fixed metrics.

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine {

class GlyphAtlas;

/// One glyph image of a face: where it sits relative to the pen and where it is in the atlas.
struct GlyphMetrics {
    /// The face's own advance (shaping may change it; see ShapedGlyph::advance).
    float advance = 0.0f;
    /// The glyph's quad relative to the pen on the baseline (includes the distance-field margin).
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    /// Where the quad's image lies in `page`, 0..1 (v = 0 at the page's first row).
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    /// The atlas page holding the image; null when there is nothing to draw.
    const GlyphAtlas* page = nullptr;
    /// False for glyphs with nothing to draw (space) or when the atlas could not take it.
    bool visible = false;
};

/// One glyph of a shaped run, in visual order (left to right).
struct ShapedGlyph {
    const GlyphMetrics* image = nullptr;  ///< never null; valid until the source is destroyed
    float advance = 0.0f;                 ///< pen advance after this glyph
    glm::vec2 offset{0.0f};               ///< displacement from the pen (marks, kerning pairs)
    uint32_t cluster = 0;                 ///< index of the first code point it was made from
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// The face a code point drawn after one of face `previous` (-1: none) is taken from; -1 when
    /// no face has it (it is then drawn as a box).
    virtual int FaceFor(char32_t codepoint, int previous) = 0;
    /// Shapes `text[begin, end)` with face `face` (as FaceFor gave, -1 for boxes), right to left
    /// when `rtl`, and appends the glyphs to `out` in visual order. Clusters index `text`.
    virtual void Shape(std::span<const char32_t> text, size_t begin, size_t end, int face, bool rtl,
                       std::vector<ShapedGlyph>& out) = 0;
    /// Height above the baseline of the tallest glyphs (positive).
    virtual float ascent() const = 0;
    /// Depth below the baseline of the deepest glyphs (positive).
    virtual float descent() const = 0;
    /// Baseline-to-baseline distance of consecutive lines.
    virtual float lineHeight() const = 0;
};

}  // namespace engine
