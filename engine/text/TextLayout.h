#pragma once
// TextLayout: places the glyphs of a string in a box: line breaks ('\n'), word wrapping,
// horizontal and vertical alignment, line spacing. Pure arithmetic on a GlyphSource, so it runs
// (and is tested) without any graphics. Coordinates are the box's units, y up.
//
// Wrapping: lines break at spaces; a word wider than the box breaks between characters. Spaces
// at a wrap are dropped; spaces before a '\n' or the end count nowhere (they do not widen the
// line). Without wrapping, only '\n' breaks lines and text may run outside the box.
//
// A layout keeps its buffers between builds: rebuilding a label of similar length allocates
// nothing.

#include "engine/text/GlyphSource.h"

#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 48.0f;  ///< em size in box units
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  ///< multiplies the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::vec2 min{0.0f};  ///< quad corners in box units (min = bottom-left)
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  ///< atlas coordinates; uvMin.y belongs to the quad's top edge
    glm::vec2 uvMax{0.0f};
    int line = 0;
};

struct TextLine {
    size_t firstGlyph = 0;  ///< into glyphs()
    size_t glyphCount = 0;
    float left = 0.0f;      ///< x of the line's pen start
    float width = 0.0f;     ///< advance width, trailing spaces excluded
    float baseline = 0.0f;  ///< y of the baseline
};

class TextLayout {
public:
    /// Lays `text` (UTF-8) out in the box with bottom-left `boxMin` and size `boxSize`.
    void Build(std::string_view text, const TextStyle& style, GlyphSource& font, glm::vec2 boxMin, glm::vec2 boxSize);

    std::span<const PlacedGlyph> glyphs() const { return glyphs_; }
    std::span<const TextLine> lines() const { return lines_; }
    /// Width of the widest line and height of the block (ascent of the first line to descent of
    /// the last); (0, 0) for empty text.
    glm::vec2 size() const { return size_; }

    /// The size the text needs when wrapped at `maxWidth` (0 or less: no wrapping).
    static glm::vec2 Measure(std::string_view text, const TextStyle& style, GlyphSource& font, float maxWidth = 0.0f);

private:
    struct Span {
        size_t begin, end;  // code point range [begin, end)
    };
    void BreakLines(const TextStyle& style, GlyphSource& font, float maxWidth);
    float LineWidth(const Span& span, GlyphSource& font, float scale) const;

    std::vector<char32_t> codepoints_;
    std::vector<Span> spans_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    glm::vec2 size_{0.0f};
};

}  // namespace engine
