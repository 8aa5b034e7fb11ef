#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {

namespace {
// Widths that match the box to within this fraction of the font size still fit (float noise).
constexpr float kFitSlack = 1e-4f;
}

void TextLayout::BreakLines(const TextStyle& style, GlyphSource& font, float maxWidth) {
    const float scale = style.size;
    const bool wrap = style.wrap && maxWidth > 0.0f;
    const float limit = maxWidth + kFitSlack * scale;
    spans_.clear();
    size_t lineStart = 0, lastSpace = SIZE_MAX, i = 0;
    float pen = 0.0f;
    char32_t prev = 0;
    const size_t n = codepoints_.size();
    while (i < n) {
        char32_t c = codepoints_[i];
        if (c == U'\n') {
            spans_.push_back({lineStart, i});
            lineStart = ++i;
            pen = 0.0f, prev = 0, lastSpace = SIZE_MAX;
            continue;
        }
        float advance = (font.Glyph(c).advance + font.Kerning(prev, c)) * scale;
        if (wrap && c != U' ' && i > lineStart && pen + advance > limit) {
            if (lastSpace != SIZE_MAX) {
                spans_.push_back({lineStart, lastSpace});
                i = lastSpace + 1;
                while (i < n && codepoints_[i] == U' ') ++i;  // spaces at a wrap vanish
            } else {
                spans_.push_back({lineStart, i});  // a word wider than the box
            }
            lineStart = i;
            pen = 0.0f, prev = 0, lastSpace = SIZE_MAX;
            continue;
        }
        if (c == U' ') lastSpace = i;
        pen += advance;
        prev = c;
        ++i;
    }
    spans_.push_back({lineStart, n});
}

float TextLayout::LineWidth(const Span& span, GlyphSource& font, float scale) const {
    size_t end = span.end;
    while (end > span.begin && codepoints_[end - 1] == U' ') --end;
    float width = 0.0f;
    char32_t prev = 0;
    for (size_t i = span.begin; i < end; ++i) {
        width += (font.Glyph(codepoints_[i]).advance + font.Kerning(prev, codepoints_[i])) * scale;
        prev = codepoints_[i];
    }
    return width;
}

void TextLayout::Build(std::string_view text, const TextStyle& style, GlyphSource& font, glm::vec2 boxMin,
                       glm::vec2 boxSize) {
    codepoints_.clear();
    glyphs_.clear();
    lines_.clear();
    size_ = {0.0f, 0.0f};
    if (text.empty()) return;
    DecodeUtf8(text, codepoints_);
    // Control characters other than the line break draw nothing and take no room: a text read
    // from a file with CRLF line ends (or a stray tab or escape) shows no boxes.
    std::erase_if(codepoints_, [](char32_t c) { return c != U'\n' && (c < 0x20 || (c >= 0x7F && c < 0xA0)); });
    BreakLines(style, font, boxSize.x);

    const float scale = style.size;
    const float advanceY = font.lineHeight() * scale * style.lineSpacing;
    const float blockHeight = (font.ascent() + font.descent()) * scale + advanceY * float(spans_.size() - 1);
    float top = boxMin.y + boxSize.y;  // TextVerticalAlign::Top
    if (style.verticalAlign == TextVerticalAlign::Middle) top = boxMin.y + (boxSize.y + blockHeight) * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::Bottom) top = boxMin.y + blockHeight;

    float widest = 0.0f;
    for (size_t l = 0; l < spans_.size(); ++l) {
        const Span& span = spans_[l];
        TextLine line;
        line.width = LineWidth(span, font, scale);
        line.baseline = top - font.ascent() * scale - advanceY * float(l);
        line.left = boxMin.x;
        if (style.align == TextAlign::Center) line.left += (boxSize.x - line.width) * 0.5f;
        else if (style.align == TextAlign::Right) line.left += boxSize.x - line.width;
        line.firstGlyph = glyphs_.size();
        float pen = line.left;
        char32_t prev = 0;
        for (size_t i = span.begin; i < span.end; ++i) {
            char32_t c = codepoints_[i];
            const GlyphMetrics& m = font.Glyph(c);
            pen += font.Kerning(prev, c) * scale;
            if (m.visible)
                glyphs_.push_back({c, {pen + m.quadMin.x * scale, line.baseline + m.quadMin.y * scale},
                                   {pen + m.quadMax.x * scale, line.baseline + m.quadMax.y * scale}, m.uvMin, m.uvMax,
                                   int(l)});
            pen += m.advance * scale;
            prev = c;
        }
        line.glyphCount = glyphs_.size() - line.firstGlyph;
        lines_.push_back(line);
        widest = std::max(widest, line.width);
    }
    size_ = {widest, blockHeight};
}

glm::vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, GlyphSource& font, float maxWidth) {
    TextLayout layout;
    TextStyle s = style;
    s.wrap = style.wrap && maxWidth > 0.0f;
    layout.Build(text, s, font, {0.0f, 0.0f}, {std::max(maxWidth, 0.0f), 0.0f});
    return layout.size();
}

}  // namespace engine
