#pragma once
// TextLayout: places the glyphs of a string in a box: paragraphs ('\n'), line breaking,
// bidirectional reordering, horizontal and vertical alignment, line spacing. It runs (and is
// tested) without any graphics: a GlyphSource shapes the text. Coordinates are the box's units,
// y up.
//
// Each paragraph is cut into runs of one direction (ICU's bidirectional levels), one script and
// one face (GlyphSource::FaceFor), and each run is shaped as a whole, so Arabic letters join and
// marks attach. Lines are placed in visual order: right-to-left runs read from the right.
//
// Wrapping: lines break where ICU's line breaking allows (between words, between Thai words by
// dictionary, between CJK characters but never before closing punctuation, never before a
// combining mark). At a fixed size a word wider than the box breaks between characters. White
// space at a wrap is dropped; white space before a '\n' or the end counts nowhere (it does not
// widen the line). Without wrapping, only '\n' breaks lines and text may run outside the box.
//
// Best fit (`TextStyle::fit`): the text is laid out at the largest size from `minSize` to `size`
// at which it fits the box (every line as wide as the box at most, the block as high at most),
// and it never breaks inside a word: a word wider than the box at `minSize` makes the size
// smaller still (shrankWord()), and a text whose lines are too many for the box's height at
// `minSize` stays at `minSize` and overflows (overflows()).
//
// Cost: linear in the text's length. The text is shaped once per build at one em and the break
// opportunities are found once; trying a size re-runs only the greedy line fill over them.
// A layout keeps its buffers between builds: rebuilding a label of similar length allocates
// nothing.

#include "engine/text/GlyphSource.h"

#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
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
    bool fit = false;          ///< best fit from minSize to size (see above); false: exactly `size`
    float minSize = 0.0f;      ///< smallest size of a best fit; 0 or more than `size`: `size`
};

struct PlacedGlyph {
    char32_t codepoint = 0;  ///< the first code point of the glyph's cluster
    glm::vec2 min{0.0f};     ///< quad corners in box units (min = bottom-left)
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  ///< atlas coordinates; uvMin.y belongs to the quad's top edge
    glm::vec2 uvMax{0.0f};
    const GlyphAtlas* page = nullptr;  ///< the atlas page to sample
    int line = 0;
    uint32_t cluster = 0;  ///< index of `codepoint` among the text's code points
};

struct TextLine {
    size_t firstGlyph = 0;  ///< into glyphs(), in visual order (left to right)
    size_t glyphCount = 0;
    float left = 0.0f;      ///< x of the line's pen start
    float width = 0.0f;     ///< advance width, trailing white space excluded
    float baseline = 0.0f;  ///< y of the baseline
    size_t firstCodepoint = 0;  ///< the line's text: code points [first, first + count) of the
    size_t codepointCount = 0;  ///< laid-out text (logical order, trailing white space excluded)
};

class TextLayout {
public:
    /// The longest text (UTF-8 bytes) a UI label or a localisation cell is meant to hold; content
    /// checks report longer ones. Layout itself takes any length, in linear time.
    static constexpr size_t kMaxTextBytes = 4096;

    TextLayout();
    ~TextLayout();
    /// A copy lays out afresh: buffers and ICU objects are not shared.
    TextLayout(const TextLayout&);
    TextLayout& operator=(const TextLayout&);

    /// Lays `text` (UTF-8) out in the box with bottom-left `boxMin` and size `boxSize`.
    void Build(std::string_view text, const TextStyle& style, GlyphSource& font, glm::vec2 boxMin, glm::vec2 boxSize);

    std::span<const PlacedGlyph> glyphs() const { return glyphs_; }
    std::span<const TextLine> lines() const { return lines_; }
    /// Width of the widest line and height of the block (ascent of the first line to descent of
    /// the last); (0, 0) for empty text.
    glm::vec2 size() const { return size_; }
    /// The size the text was laid out at (style.size unless best fit chose another).
    float fittedSize() const { return fittedSize_; }
    /// Best fit only: a word was wider than the box at minSize, so the size went below it.
    bool shrankWord() const { return shrankWord_; }
    /// The laid-out lines do not fit the box's height (best fit at minSize), or, at a fixed
    /// size, some line is wider than the box or a word had to be broken.
    bool overflows() const { return overflows_; }
    /// Line `index`'s text in UTF-8 (logical order, no trailing white space), appended to `out`.
    void AppendLineText(size_t index, std::string& out) const;

private:
    struct Span {
        size_t begin, end;  // code point range [begin, end)
    };
    struct Run {
        size_t begin, end;   // code points
        size_t firstGlyph;   // into shaped_
        size_t glyphCount;
        int face;
        uint8_t level;       // bidirectional embedding level; odd = right to left
        bool reshaped;       // glyphs copied to lineShaped_ (a run cut by a line end) instead of in shaped_
    };
    struct Icu;  // bidi and line-break objects, opened on first need

    void Analyse(size_t begin, size_t end, GlyphSource& font);
    void Levels(size_t begin, size_t end);
    void FindBreaks(size_t begin, size_t end);
    /// Cuts every paragraph into lines of at most `limit` em; false when some word is wider
    /// than `limit` (it is then broken between characters only when `breakWords`).
    bool BreakLines(float limit, bool wrap, bool breakWords);
    void BreakOverlong(size_t& lineStart, size_t end, float limit);
    float BlockHeight(float size, size_t lines, const TextStyle& style, GlyphSource& font) const;
    float ChooseSize(const TextStyle& style, GlyphSource& font, glm::vec2 boxSize);
    size_t TrimEnd(size_t begin, size_t end) const;
    float Width(size_t begin, size_t end) const { return prefix_[end] - prefix_[begin]; }
    void PlaceLine(const Span& span, int index, float top, float advanceY, const TextStyle& style, GlyphSource& font,
                   glm::vec2 boxMin, glm::vec2 boxSize, size_t& runCursor);
    void Utf16(size_t begin, size_t end);

    std::vector<char32_t> codepoints_;
    std::vector<uint8_t> levels_;        // per code point
    std::vector<float> prefix_;          // prefix sums of the code points' advances (em)
    std::vector<uint8_t> clusterStart_;  // 1 where a glyph cluster starts
    std::vector<Run> runs_;
    std::vector<ShapedGlyph> shaped_;
    std::vector<Span> spans_;
    std::vector<size_t> breaks_;     // break opportunities in code points, every paragraph's end included
    std::vector<size_t> paragraphs_;  // end of each paragraph (its '\n' or the text's end)
    float widestWord_ = 0.0f;        // em width of the widest unbreakable piece
    float widestParagraph_ = 0.0f;   // em width of the widest paragraph on one line
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    // Line placement scratch.
    std::vector<ShapedGlyph> lineShaped_;
    std::vector<Run> lineRuns_;
    std::vector<uint8_t> lineLevels_;
    std::vector<int32_t> visual_;
    // UTF-16 copy of one paragraph for ICU, and the code point of each UTF-16 index (+ end).
    std::vector<char16_t> utf16_;
    std::vector<int32_t> utf16ToCodepoint_;
    std::unique_ptr<Icu> icu_;
    glm::vec2 size_{0.0f};
    float fittedSize_ = 0.0f;
    bool shrankWord_ = false;
    bool overflows_ = false;
};

}  // namespace engine
