/*
 * Chooses a face for each character and passes runs of text to it, or draws boxes where there is
 * none. FaceFor yields an index into the face list or -1, and Shape takes that same index: a valid
 * one goes to the face, any other gives one box per code point. Vertical metrics come from the
 * first face, with fixed values when the list is empty.
 */
#include "engine/text/Font.h"

#include "engine/platform/Log.h"
#include "engine/text/TextLayout.h"

#include "engine/text/TextLibraries.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Marks, joiners and variation selectors belong to the character before them: drawing them from
// another face would tear them off their base.
bool AttachesToPrevious(char32_t c) {
    switch (TextLib().hb_unicode_general_category(TextLib().hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
        default: return false;
    }
}

// Pads to at least four hex digits: 0x41 gives U+0041, 0x1F600 gives U+1F600. Eight digits, the
// prefix and the terminator still fit in the buffer.
std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

}  // namespace

Font::Font(std::vector<FontFace*> faces, std::unordered_set<char32_t>* warned)
    : faces_(std::move(faces)), warned_(warned) {}

int Font::FaceFor(char32_t c, int previous) {
    // The previous face wins even if it lacks the mark. With `previous` at -1 the mark is searched
    // for like any other character.
    if (previous >= 0 && AttachesToPrevious(c)) return previous;
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->Has(c)) return int(i);
    // insert().second is true only for a code point not yet in the shared set, so each is reported
    // once. A placeholder has no faces and never warns.
    if (!faces_.empty() && warned_ && warned_->insert(c).second)
        Log::Warning("Text needs the character " + CodePointName(c) +
                     ", which no font of the fallback list (content/fonts/Fallback.json) has; it shows as a box.");
    return -1;
}

void Font::Shape(std::span<const char32_t> text, size_t begin, size_t end, int face, bool rtl,
                 std::vector<ShapedGlyph>& out) {
    if (face >= 0 && size_t(face) < faces_.size()) {
        faces_[size_t(face)]->Shape(text, begin, end, rtl, out);
        return;
    }
    // The glyphs appended below point at box_ or the static kNothing, so they must not outlive
    // this font.
    const GlyphMetrics& box = Box();
    const size_t first = out.size();
    for (size_t i = begin; i < end; ++i) {
        // The placeholder keeps words apart; a font with faces draws even a missing space as a box.
        bool gap = faces_.empty() && text[i] == U' ';
        static const GlyphMetrics kNothing{};
        out.push_back({gap ? &kNothing : &box, gap ? 0.3f : box.advance, {0.0f, 0.0f}, uint32_t(i)});
    }
    // Visual order for right-to-left text; glyphs already in `out` before this call keep their
    // places.
    if (rtl) std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
}

float Font::ascent() const { return faces_.empty() ? 0.8f : faces_[0]->ascent(); }
float Font::descent() const { return faces_.empty() ? 0.2f : faces_[0]->descent(); }
float Font::lineHeight() const { return faces_.empty() ? 1.2f : faces_[0]->lineHeight(); }

void Font::Prewarm(std::string_view text) {
    TextLayout layout;
    TextStyle style;
    style.wrap = false;
    layout.Build(text, style, *this, {0.0f, 0.0f}, {0.0f, 0.0f});
}

const GlyphMetrics& Font::Box() {
    if (boxMade_) return box_;  // one box image serves every character
    constexpr int R = GlyphField::kRasterPixels, pad = GlyphField::kRasterPad;
    // A hollow box, 0.5 em wide and 0.7 em tall, like the usual missing-glyph mark.
    constexpr int boxW = R / 2, boxH = R * 7 / 10, stroke = R / 14;
    const int w = GlyphField::RoundUp(boxW + 2 * pad), h = GlyphField::RoundUp(boxH + 2 * pad);
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int y = 0; y < boxH; ++y)
        for (int x = 0; x < boxW; ++x) {
            bool edge = x < stroke || y < stroke || x >= boxW - stroke || y >= boxH - stroke;
            if (edge) coverage[size_t(y + pad) * size_t(w) + size_t(x + pad)] = 255;
        }
    box_.advance = 0.6f;
    // The quad includes the padding, so it starts pad pixels outside the ink. The ink runs from
    // 0.05 to about 0.55 em of the 0.6 em advance, and its foot rests on the baseline (0.7 - 0.7 =
    // 0). Pixels added by RoundUp fall to the right and below.
    const float left = 0.05f - float(pad) / R, top = 0.7f + float(pad) / R;
    box_.quadMin = {left, top - float(h) / R};
    box_.quadMax = {left + float(w) / R, top};
    box_.visible = boxField_.Store(coverage, w, h, boxPage_, box_);
    boxMade_ = true;
    return box_;
}

}  // namespace engine
