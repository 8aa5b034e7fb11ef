#include "engine/text/TextLayout.h"

#include "engine/base/Utf8.h"

#include "engine/text/TextLibraries.h"

#include <algorithm>

namespace engine {

namespace {

// Widths that match the box to within this fraction of the font size still fit (float noise).
constexpr float kFitSlack = 1e-4f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// Whether a code point can raise the paragraph off plain left-to-right levels.
bool NeedsBidi(char32_t c) {
    if (c < 0x0590) return false;
    switch (TextLib().u_charDirection(UChar32(c))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_LEFT_TO_RIGHT_EMBEDDING:
        case U_LEFT_TO_RIGHT_OVERRIDE:
        case U_LEFT_TO_RIGHT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE: return true;
        default: return false;
    }
}

// The script a run is cut by. Kana and Han mix within Japanese words; shaping them apart gains
// nothing, so they count as one.
UScriptCode RunScript(char32_t c) {
    UErrorCode e = U_ZERO_ERROR;
    UScriptCode s = TextLib().uscript_getScript(UChar32(c), &e);
    if (U_FAILURE(e)) return USCRIPT_COMMON;
    if (s == USCRIPT_INHERITED) return USCRIPT_COMMON;
    if (s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_BOPOMOFO) return USCRIPT_HAN;
    return s;
}

}  // namespace

struct TextLayout::Icu {
    UBiDi* bidi = nullptr;
    UBreakIterator* lines = nullptr;
    ~Icu() {
        if (bidi) TextLib().ubidi_close(bidi);
        if (lines) TextLib().ubrk_close(lines);
    }
};

TextLayout::TextLayout() = default;
// Defined here because destroying icu_ needs the complete Icu type, which the header only
// declares.
TextLayout::~TextLayout() = default;
// The copy starts with no glyphs or lines and size (0, 0) until its own Build. Assignment likewise
// drops the target's results, but the target keeps its buffers and ICU objects.
TextLayout::TextLayout(const TextLayout&) : TextLayout() {}
TextLayout& TextLayout::operator=(const TextLayout& other) {
    if (this != &other) {
        glyphs_.clear();
        lines_.clear();
        size_ = {0.0f, 0.0f};
    }
    return *this;
}

// Fills the UTF-16 copy that ICU reads and the map back to code points, counted from `begin`. A
// code point above 0xFFFF takes two units that map to the same index: U+1F600 becomes D83D DE00.
// The extra last entry lets a boundary at the end of the text be looked up too.
void TextLayout::Utf16(size_t begin, size_t end) {
    utf16_.clear();
    utf16ToCodepoint_.clear();
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = codepoints_[i];
        const int32_t at = int32_t(i - begin);
        if (c >= 0x10000) {
            utf16_.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            utf16_.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
            utf16ToCodepoint_.push_back(at);
        } else {
            utf16_.push_back(char16_t(c));
        }
        utf16ToCodepoint_.push_back(at);
    }
    utf16ToCodepoint_.push_back(int32_t(end - begin));
}

void TextLayout::Levels(size_t begin, size_t end) {
    if (std::none_of(codepoints_.begin() + std::ptrdiff_t(begin), codepoints_.begin() + std::ptrdiff_t(end),
                     NeedsBidi))
        return;  // levels_ stays 0: the common case costs no bidi pass
    if (!icu_) icu_ = std::make_unique<Icu>();
    UErrorCode e = U_ZERO_ERROR;
    if (!icu_->bidi) icu_->bidi = TextLib().ubidi_open();
    Utf16(begin, end);
    TextLib().ubidi_setPara(icu_->bidi, reinterpret_cast<const UChar*>(utf16_.data()), int32_t(utf16_.size()),
                  UBIDI_DEFAULT_LTR, nullptr, &e);
    const UBiDiLevel* levels = U_SUCCESS(e) ? TextLib().ubidi_getLevels(icu_->bidi, &e) : nullptr;
    if (!levels || U_FAILURE(e)) return;
    for (size_t j = 0; j < utf16_.size(); ++j) levels_[begin + size_t(utf16ToCodepoint_[j])] = levels[j];
}

// A run ends where the face, the level or the script changes. Common characters such as spaces and
// digits never cut by script: in "a, б" the comma and space stay with the Latin run and the cut
// falls before "б". A run that opens with common characters takes the first real script it meets.
void TextLayout::Analyse(size_t begin, size_t end, GlyphSource& font) {
    Levels(begin, end);
    const size_t firstRun = runs_.size();
    size_t start = begin;
    int face = -1;
    UScriptCode script = USCRIPT_COMMON;
    for (size_t i = begin; i < end; ++i) {
        const int f = font.FaceFor(codepoints_[i], i == begin ? -1 : face);
        const UScriptCode s = RunScript(codepoints_[i]);
        const bool scriptChanges = s != USCRIPT_COMMON && script != USCRIPT_COMMON && s != script;
        if (i > begin && (f != face || levels_[i] != levels_[i - 1] || scriptChanges)) {
            runs_.push_back({start, i, 0, 0, face, levels_[start], false});
            start = i;
            script = USCRIPT_COMMON;
        }
        if (script == USCRIPT_COMMON) script = s;
        face = f;
    }
    if (end > begin) runs_.push_back({start, end, 0, 0, face, levels_[start], false});
    for (size_t r = firstRun; r < runs_.size(); ++r) {
        Run& run = runs_[r];
        run.firstGlyph = shaped_.size();
        font.Shape(codepoints_, run.begin, run.end, run.face, run.level & 1, shaped_);
        run.glyphCount = shaped_.size() - run.firstGlyph;
        for (size_t g = run.firstGlyph; g < shaped_.size(); ++g) {
            const uint32_t c = shaped_[g].cluster;
            // A cluster's whole advance is booked on its first code point. A ligature of code
            // points 3 and 4 adds to prefix_[4] and nothing to prefix_[5]. These are plain
            // advances until Build sums them, so Width must not be used before that.
            prefix_[c + 1] += shaped_[g].advance;
            clusterStart_[c] = 1;
        }
    }
}

size_t TextLayout::TrimEnd(size_t begin, size_t end) const {
    while (end > begin && IsSpace(codepoints_[end - 1])) --end;
    return end;
}

void TextLayout::FindBreaks(size_t begin, size_t end) {
    if (!icu_) icu_ = std::make_unique<Icu>();
    UErrorCode e = U_ZERO_ERROR;
    if (!icu_->lines) icu_->lines = TextLib().ubrk_open(UBRK_LINE, "", nullptr, 0, &e);
    Utf16(begin, end);
    if (icu_->lines) TextLib().ubrk_setText(icu_->lines, reinterpret_cast<const UChar*>(utf16_.data()), int32_t(utf16_.size()), &e);
    if (!icu_->lines || U_FAILURE(e)) {
        breaks_.push_back(end);  // no breaker: the paragraph is one piece
        return;
    }
    for (int32_t at = TextLib().ubrk_next(icu_->lines); at != UBRK_DONE; at = TextLib().ubrk_next(icu_->lines)) {
        const size_t q = begin + size_t(utf16ToCodepoint_[size_t(at)]);
        if (q > begin && (breaks_.empty() || q > breaks_.back())) breaks_.push_back(q);
    }
    if (breaks_.empty() || breaks_.back() != end) breaks_.push_back(end);
}

// Cuts a word wider than the box at cluster starts, pushing the full pieces and leaving the rest
// to the caller through `lineStart`. With five clusters of 1 em and a limit of 2.5, it pushes [0,
// 2) and [2, 4) and returns 4. The test `prev > s` keeps at least one cluster on a line, even when
// that cluster alone is too wide.
void TextLayout::BreakOverlong(size_t& lineStart, size_t end, float limit) {
    size_t s = lineStart, prev = s;
    for (size_t i = s + 1; i <= end; ++i) {
        if (i < end && !clusterStart_[i]) continue;  // inside a cluster (a base and its marks)
        if (Width(s, TrimEnd(s, i)) > limit && prev > s) {
            spans_.push_back({s, prev});
            s = prev;
        }
        prev = i;
    }
    lineStart = s;
}

bool TextLayout::BreakLines(float limit, bool wrap, bool breakWords) {
    spans_.clear();
    bool fits = true;
    size_t k = 0;  // into breaks_, which runs through the paragraphs in order
    size_t begin = 0;
    for (size_t end : paragraphs_) {
        size_t lineStart = begin, lastBreak = begin;
        if (!wrap || Width(begin, TrimEnd(begin, end)) <= limit) {
            fits = fits && Width(begin, TrimEnd(begin, end)) <= limit;
            while (k < breaks_.size() && breaks_[k] <= end) ++k;
        } else {
            for (; k < breaks_.size() && breaks_[k] <= end; ++k) {
                const size_t q = breaks_[k];
                if (Width(lineStart, TrimEnd(lineStart, q)) <= limit) {
                    lastBreak = q;
                    continue;
                }
                if (lastBreak > lineStart) {
                    spans_.push_back({lineStart, lastBreak});
                    lineStart = lastBreak;
                }
                if (Width(lineStart, TrimEnd(lineStart, q)) > limit) {
                    fits = false;
                    if (breakWords) BreakOverlong(lineStart, q, limit);
                }
                lastBreak = q;
            }
        }
        spans_.push_back({lineStart, end});
        begin = end + 1;
    }
    return fits;
}

float TextLayout::BlockHeight(float size, size_t lines, const TextStyle& style, GlyphSource& font) const {
    const float advanceY = font.lineHeight() * size * style.lineSpacing;
    return (font.ascent() + font.descent()) * size + advanceY * float(lines > 0 ? lines - 1 : 0);
}

// The size search. Sizes only change where the line breaks go and how high the block is, and a
// smaller size never needs more lines, so "fits" is monotonic in the size: the largest fitting
// size is found by bisection, each step one greedy fill over the break opportunities.
float TextLayout::ChooseSize(const TextStyle& style, GlyphSource& font, glm::vec2 boxSize) {
    const float maxSize = std::max(style.size, 0.0f);
    const bool wrap = style.wrap && boxSize.x > 0.0f;
    auto limitAt = [&](float size) { return boxSize.x > 0.0f ? boxSize.x / size + kFitSlack : 1e30f; };
    if (!style.fit || maxSize <= 0.0f) {
        const bool fits = BreakLines(limitAt(maxSize), wrap, true);
        overflows_ = boxSize.x > 0.0f && !fits;
        return maxSize;
    }
    const float minSize = style.minSize > 0.0f && style.minSize < maxSize ? style.minSize : maxSize;
    float hi = maxSize;
    const float widest = wrap ? widestWord_ : widestParagraph_;
    if (boxSize.x > 0.0f && widest > 0.0f) hi = std::min(hi, boxSize.x / widest);
    float lo = minSize;
    if (hi < minSize) {
        shrankWord_ = true;  // the widest word alone sets the size
        lo = hi;
    }
    auto fitsAt = [&](float size) {
        BreakLines(limitAt(size), wrap, false);
        return boxSize.y <= 0.0f || BlockHeight(size, spans_.size(), style, font) <= boxSize.y * (1.0f + kFitSlack);
    };
    if (fitsAt(hi)) return hi;
    if (!fitsAt(lo)) {
        overflows_ = true;
        return lo;
    }
    for (int step = 0; step < 14 && hi - lo > lo * 1e-3f; ++step) {
        const float mid = 0.5f * (lo + hi);
        (fitsAt(mid) ? lo : hi) = mid;
    }
    fitsAt(lo);
    return lo;
}

void TextLayout::PlaceLine(const Span& span, int index, float top, float advanceY, const TextStyle& style,
                           GlyphSource& font, glm::vec2 boxMin, glm::vec2 boxSize, size_t& runCursor) {
    const float scale = fittedSize_;
    const size_t s = span.begin, e = TrimEnd(span.begin, span.end);
    lineShaped_.clear();
    lineRuns_.clear();
    bool mixed = false;
    // Lines come in text order, so the runs before this line are never looked at again.
    while (runCursor < runs_.size() && runs_[runCursor].end <= s) ++runCursor;
    for (size_t ri = runCursor; ri < runs_.size() && runs_[ri].begin < e; ++ri) {
        const Run& r = runs_[ri];
        if (r.end <= s) continue;
        if (r.begin >= s && r.end <= e) {
            lineRuns_.push_back(r);
        } else {
            // The line cuts the run. Lines end where a cluster ends (breaks fall between
            // clusters), so the part on this line is the run's glyphs whose clusters lie in it:
            // no need to shape it again. A run's glyphs are in visual order, so their clusters
            // rise (left to right) or fall (right to left): the part is found by bisection.
            Run part = r;
            part.begin = std::max(r.begin, s), part.end = std::min(r.end, e);
            const ShapedGlyph* first = shaped_.data() + r.firstGlyph;
            const ShapedGlyph* last = first + r.glyphCount;
            const bool rtl = r.level & 1;
            auto before = [&](size_t bound) {
                return std::partition_point(first, last, [&](const ShapedGlyph& g) {
                    return rtl ? g.cluster >= bound : g.cluster < bound;
                });
            };
            const ShapedGlyph* from = rtl ? before(part.end) : before(part.begin);
            const ShapedGlyph* to = rtl ? before(part.begin) : before(part.end);
            part.firstGlyph = lineShaped_.size();
            lineShaped_.insert(lineShaped_.end(), from, to);
            part.glyphCount = lineShaped_.size() - part.firstGlyph;
            part.reshaped = true;
            lineRuns_.push_back(part);
        }
        mixed = mixed || r.level != 0;
    }
    visual_.resize(lineRuns_.size());
    if (mixed) {
        lineLevels_.clear();
        for (const Run& r : lineRuns_) lineLevels_.push_back(r.level);
        TextLib().ubidi_reorderVisual(lineLevels_.data(), int32_t(lineLevels_.size()), visual_.data());
    } else {
        for (size_t i = 0; i < visual_.size(); ++i) visual_[i] = int32_t(i);
    }
    auto glyphsOf = [&](const Run& r) {
        const std::vector<ShapedGlyph>& from = r.reshaped ? lineShaped_ : shaped_;
        return std::span<const ShapedGlyph>(from.data() + r.firstGlyph, r.glyphCount);
    };

    TextLine line;
    line.firstCodepoint = s;
    line.codepointCount = e - s;
    for (const Run& r : lineRuns_)
        for (const ShapedGlyph& g : glyphsOf(r)) line.width += g.advance * scale;
    line.baseline = top - font.ascent() * scale - advanceY * float(index);
    line.left = boxMin.x;
    if (style.align == TextAlign::Center) line.left += (boxSize.x - line.width) * 0.5f;
    else if (style.align == TextAlign::Right) line.left += boxSize.x - line.width;
    line.firstGlyph = glyphs_.size();
    float pen = line.left;
    for (int32_t v : visual_)
        for (const ShapedGlyph& g : glyphsOf(lineRuns_[size_t(v)])) {
            const GlyphMetrics& m = *g.image;
            if (m.visible) {
                const glm::vec2 origin{pen + g.offset.x * scale, line.baseline + g.offset.y * scale};
                glyphs_.push_back({codepoints_[g.cluster], origin + m.quadMin * scale, origin + m.quadMax * scale,
                                   m.uvMin, m.uvMax, m.page, index, g.cluster});
            }
            pen += g.advance * scale;
        }
    line.glyphCount = glyphs_.size() - line.firstGlyph;
    lines_.push_back(line);
}

void TextLayout::AppendLineText(size_t index, std::string& out) const {
    if (index >= lines_.size()) return;
    const TextLine& l = lines_[index];
    for (size_t i = l.firstCodepoint; i < l.firstCodepoint + l.codepointCount; ++i) AppendUtf8(codepoints_[i], out);
}

void TextLayout::Build(std::string_view text, const TextStyle& style, GlyphSource& font, glm::vec2 boxMin,
                       glm::vec2 boxSize) {
    codepoints_.clear();
    glyphs_.clear();
    lines_.clear();
    runs_.clear();
    shaped_.clear();
    spans_.clear();
    breaks_.clear();
    paragraphs_.clear();
    size_ = {0.0f, 0.0f};
    fittedSize_ = style.size;
    shrankWord_ = overflows_ = false;
    widestWord_ = widestParagraph_ = 0.0f;
    if (text.empty() || !TextLibraries::Ready()) return;
    DecodeUtf8(text, codepoints_);
    // Control characters other than the line break draw nothing and take no room: a text read
    // from a file with CRLF line ends (or a stray tab or escape) shows no boxes.
    std::erase_if(codepoints_, [](char32_t c) { return c != U'\n' && (c < 0x20 || (c >= 0x7F && c < 0xA0)); });
    const size_t n = codepoints_.size();
    levels_.assign(n, 0);
    clusterStart_.assign(n, 0);
    prefix_.assign(n + 1, 0.0f);

    // Paragraphs are analysed and shaped apart; '\n' itself is in no run.
    for (size_t p = 0; p <= n;) {
        size_t q = size_t(std::find(codepoints_.begin() + std::ptrdiff_t(p), codepoints_.end(), U'\n') - codepoints_.begin());
        Analyse(p, q, font);
        paragraphs_.push_back(q);
        p = q + 1;
    }
    for (size_t i = 0; i < n; ++i) prefix_[i + 1] += prefix_[i];

    // Break opportunities, and the widest piece that can never be broken. A paragraph that fits
    // on one line at the largest size is never cut, so it costs no line-break pass.
    const bool wrap = style.wrap && boxSize.x > 0.0f;
    const float maxLimit = style.size > 0.0f ? boxSize.x / style.size + kFitSlack : 0.0f;
    size_t begin = 0;
    for (size_t end : paragraphs_) {
        const float width = Width(begin, TrimEnd(begin, end));
        widestParagraph_ = std::max(widestParagraph_, width);
        if (wrap && width > maxLimit) {
            size_t prev = begin;
            const size_t first = breaks_.size();
            FindBreaks(begin, end);
            for (size_t k = first; k < breaks_.size(); prev = breaks_[k++])
                widestWord_ = std::max(widestWord_, Width(prev, TrimEnd(prev, breaks_[k])));
        } else {
            breaks_.push_back(end);
            widestWord_ = std::max(widestWord_, width);
        }
        begin = end + 1;
    }

    fittedSize_ = ChooseSize(style, font, boxSize);
    const float scale = fittedSize_;
    const float advanceY = font.lineHeight() * scale * style.lineSpacing;
    const float blockHeight = BlockHeight(scale, spans_.size(), style, font);
    float top = boxMin.y + boxSize.y;  // TextVerticalAlign::Top
    if (style.verticalAlign == TextVerticalAlign::Middle) top = boxMin.y + (boxSize.y + blockHeight) * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::Bottom) top = boxMin.y + blockHeight;
    float widest = 0.0f;
    size_t runCursor = 0;
    for (size_t l = 0; l < spans_.size(); ++l) {
        PlaceLine(spans_[l], int(l), top, advanceY, style, font, boxMin, boxSize, runCursor);
        widest = std::max(widest, lines_.back().width);
    }
    size_ = {widest, blockHeight};
}

}  // namespace engine
