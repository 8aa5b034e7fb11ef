// Text: UTF-8 decoding, distance fields, layout (wrapping, alignment, measuring) on a font with
// fixed metrics, and the real shipped fonts through the font library.

#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/text/DistanceField.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Every glyph advances half an em; spaces draw nothing. Ascent 0.8, descent 0.2, line 1.2.
class FixedFont final : public GlyphSource {
public:
    int FaceFor(char32_t, int) override { return 0; }
    void Shape(std::span<const char32_t> text, size_t begin, size_t end, int, bool rtl,
               std::vector<ShapedGlyph>& out) override {
        const size_t first = out.size();
        for (size_t i = begin; i < end; ++i) out.push_back({text[i] == U' ' ? &space_ : &ink_, 0.5f, {}, uint32_t(i)});
        if (rtl) std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
    }
    float ascent() const override { return 0.8f; }
    float descent() const override { return 0.2f; }
    float lineHeight() const override { return 1.2f; }

private:
    GlyphAtlas page_{8, 8};
    GlyphMetrics ink_{0.5f, {0.0f, 0.0f}, {0.5f, 0.7f}, {0, 0}, {1, 1}, &page_, true};
    GlyphMetrics space_{0.5f, {}, {}, {}, {}, nullptr, false};
};

// The characters of each line, rebuilt from the layout's glyphs (spaces are not glyphs, so
// they are recovered from the gaps between pen positions).
std::vector<std::string> LineTexts(const TextLayout& layout, float advance) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines()) {
        std::string s;
        float pen = line.left;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const PlacedGlyph& g = layout.glyphs()[i];
            while (g.min.x > pen + advance * 0.5f) s += ' ', pen += advance;
            s += char(g.codepoint);
            pen += advance;
        }
        out.push_back(s);
    }
    return out;
}

// The glyphs of `text` shaped as one run of the face that draws its first character.
std::vector<ShapedGlyph> Shaped(GlyphSource& font, std::u32string_view text) {
    std::vector<ShapedGlyph> out;
    font.Shape(text, 0, text.size(), font.FaceFor(text[0], -1), false, out);
    return out;
}

}  // namespace

TEST(Utf8Test, DecodesValidTextAndReplacesEachMalformedByte) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},  // 1 to 4 bytes
        {"\xC3", {0xFFFD}},                                                       // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                                           // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},                               // a surrogate
        {"x\xC3(y", {U'x', 0xFFFD, U'(', U'y'}},                                  // bad continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(DistanceFieldTest, AxisDistancesAreExactOnBothSidesOfTheEdge) {
    // A 3x3 block (columns and rows 4..6) in an 11x11 image: its left edge lies at x = 3.5.
    std::vector<uint8_t> image(121, 0);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) image[size_t(y * 11 + x)] = 255;
    std::vector<float> d;
    SignedDistance(image.data(), 11, 11, d);
    EXPECT_FLOAT_EQ(d[5 * 11 + 1], 2.5f);   // two and a half pixels outside
    EXPECT_FLOAT_EQ(d[5 * 11 + 3], 0.5f);   // next to the edge, outside
    EXPECT_FLOAT_EQ(d[5 * 11 + 4], -0.5f);  // next to the edge, inside
    EXPECT_FLOAT_EQ(d[5 * 11 + 5], -1.5f);  // the centre
    EXPECT_FLOAT_EQ(d[0 * 11 + 5], 3.5f);   // above the block
}

TEST(DistanceFieldTest, EveryPixelHasTheEuclideanDistanceToTheNearestPixelAcross) {
    // Against a brute-force search over every pixel of the other side: shapes with features in
    // some columns and rows only, thin lines, noise, one pixel, nothing inside, all inside.
    struct Case {
        const char* name;
        int w, h;
        bool (*inside)(int x, int y);
    };
    const Case cases[] = {
        {"ring", 23, 17, [](int x, int y) { int r = (x - 11) * (x - 11) + (y - 8) * (y - 8); return r < 36 && r > 9; }},
        {"diagonal", 19, 13, [](int x, int y) { return x == y + 3; }},
        {"noise", 16, 16, [](int x, int y) { return (x * 7 + y * 13 + x * y) % 5 == 0; }},
        {"one pixel", 9, 1, [](int x, int) { return x == 6; }},
        {"empty", 7, 5, [](int, int) { return false; }},
        {"full", 5, 7, [](int, int) { return true; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(size_t(c.w) * size_t(c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) image[size_t(y * c.w + x)] = c.inside(x, y) ? 200 : 10;
        std::vector<float> d;
        SignedDistance(image.data(), c.w, c.h, d);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool in = c.inside(x, y);
                float nearest = 1e20f;  // the field's own "nothing across" distance
                for (int v = 0; v < c.h; ++v)
                    for (int u = 0; u < c.w; ++u)
                        if (c.inside(u, v) != in) nearest = std::min(nearest, float((u - x) * (u - x) + (v - y) * (v - y)));
                const float want = in ? -(std::sqrt(nearest) - 0.5f) : std::sqrt(nearest) - 0.5f;
                ASSERT_EQ(d[size_t(y * c.w + x)], want) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksWordsWiderThanTheBox) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
        std::vector<float> widths;
    } cases[] = {
        {"hello world", 100, true, {"hello world"}, {55}},
        {"hello world", 30, true, {"hello", "world"}, {25, 25}},    // "hello w" would need 35
        {"hello world", 25, true, {"hello", "world"}, {25, 25}},    // an exact fit still fits
        {"abcdefgh", 20, true, {"abcd", "efgh"}, {20, 20}},         // no space to break at
        {"hi   there", 25, true, {"hi", "there"}, {10, 25}},        // spaces at the wrap vanish
        {"a\n\nb", 100, true, {"a", "", "b"}, {5, 0, 5}},           // explicit breaks, empty line
        {"ab  \ncd", 100, true, {"ab", "cd"}, {10, 10}},            // trailing spaces do not count
        {"hello world", 10, false, {"hello world"}, {55}},          // no wrapping: runs out
        {"one two three", 0, true, {"one two three"}, {65}},        // a zero-width box: no wrapping
        {"ab\r\ncd\r\n", 100, true, {"ab", "cd", ""}, {10, 10, 0}},  // CRLF line ends: no boxes
        {"a\tb\x1b" "c\x7f", 100, true, {"abc"}, {15}},             // other controls take no room
        {"x\xC2\x85y", 100, true, {"xy"}, {10}},                   // nor do the C1 controls
    };
    FixedFont font;
    TextStyle style;
    style.size = 10.0f;
    for (const Case& c : cases) {
        style.wrap = c.wrap;
        TextLayout layout;
        layout.Build(c.text, style, font, {0, 0}, {c.width, 100});
        EXPECT_EQ(LineTexts(layout, 5.0f), c.lines) << c.text << " in " << c.width;
        std::vector<float> widths;
        for (const TextLine& l : layout.lines()) widths.push_back(l.width);
        EXPECT_EQ(widths, c.widths) << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, AlignsLinesAndBlocksInTheBox) {
    // "abcd" is 20 wide and the block 10 tall (ascent 8 + descent 2) in a 100 x 50 box at (10, 20).
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float left, baseline;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 10, 62},       // 70 - ascent 8
        {TextAlign::Center, TextVerticalAlign::Middle, 50, 42},  // block top at 45 + 5 = 50
        {TextAlign::Right, TextVerticalAlign::Bottom, 90, 22},   // block bottom at 20, + descent 2
    };
    FixedFont font;
    for (const Case& c : cases) {
        TextStyle style;
        style.size = 10.0f;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        TextLayout layout;
        layout.Build("abcd", style, font, {10, 20}, {100, 50});
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines()[0].left, c.left);
        EXPECT_FLOAT_EQ(layout.lines()[0].baseline, c.baseline);
        EXPECT_FLOAT_EQ(layout.glyphs()[0].min.x, c.left);
        EXPECT_FLOAT_EQ(layout.glyphs()[3].max.y, c.baseline + 7.0f);
    }
}

TEST(TextLayoutTest, LineSpacingStretchesTheBlockAndMeasureMatchesTheLayout) {
    FixedFont font;
    TextStyle style;
    style.size = 10.0f;
    style.lineSpacing = 1.5f;  // lines 18 apart
    style.verticalAlign = TextVerticalAlign::Bottom;
    TextLayout layout;
    layout.Build("ab\ncdef", style, font, {0, 0}, {100, 100});
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines()[1].baseline, 2.0f);
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 20.0f);
    EXPECT_EQ(layout.size(), glm::vec2(20.0f, 28.0f));
    TextStyle wrapped = style;
    wrapped.wrap = true;
    layout.Build("hello world", wrapped, font, {0, 0}, {30, 0});
    EXPECT_EQ(layout.size(), glm::vec2(25.0f, 28.0f)) << "wrapped at 30: two lines, the wider 25";
    layout.Build("", style, font, {0, 0}, {100, 100});
    EXPECT_EQ(layout.size(), glm::vec2(0.0f));
}

TEST(FontTest, ShippedFontsLoadWithPlausibleMetricsAndFields) {
    Engine e;
    FontLibrary& fonts = e.Module<FontLibrary>();
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    // (the CJK subset is made in the build folder, not in the browser build's data file)
    e.Module<AssetCache>().SetGeneratedRoot(TUNNIX_BINARY_DIR "/content");
    for (std::string_view path : {FontLibrary::kDefaultFont, FontLibrary::kBoldFont}) {
        Font& font = fonts.Get(path);
        ASSERT_FALSE(font.isPlaceholder()) << path;
        EXPECT_NEAR(font.ascent() + font.descent(), 1.16f, 0.1f) << path;
        EXPECT_GT(Shaped(font, U"W")[0].advance, Shaped(font, U"i")[0].advance * 1.5f) << path;
        EXPECT_FALSE(Shaped(font, U" ")[0].image->visible);
        EXPECT_GT(Shaped(font, U" ")[0].advance, 0.2f);
        const GlyphMetrics& o = *Shaped(font, U"o")[0].image;
        ASSERT_TRUE(o.visible);
        ASSERT_NE(o.page, nullptr);
        // The field is inside (above 128) on the ring of the 'o' and outside at its hole's centre
        // and in the margin.
        const GlyphAtlas& atlas = *o.page;
        auto at = [&](float u, float v) {
            int x = int(o.uvMin.x * atlas.width() + u * (o.uvMax.x - o.uvMin.x) * atlas.width());
            int y = int(o.uvMin.y * atlas.height() + v * (o.uvMax.y - o.uvMin.y) * atlas.height());
            return atlas.pixels()[size_t(y) * size_t(atlas.width()) + size_t(x)];
        };
        EXPECT_LT(at(0.5f, 0.5f), 128) << path;
        EXPECT_LT(at(0.02f, 0.5f), 40) << path;
        int ring = 0;
        for (float u = 0.0f; u < 0.5f; u += 0.02f) ring = std::max(ring, int(at(u, 0.5f)));
        EXPECT_GT(ring, 150) << path;  // strokes are ~4 field pixels thick
    }
    EXPECT_EQ(&fonts.Get(""), &fonts.Get(FontLibrary::kDefaultFont));
    // Kerning comes from shaping: the A of "AV" advances less than a lone A.
    EXPECT_LT(Shaped(fonts.Get(""), U"AV")[0].advance, Shaped(fonts.Get(""), U"A")[0].advance);
}

// Texts queued for prewarming make their glyphs only when the frame loop asks, a few texts a
// call, oldest first; once the queue is empty a call makes nothing.
TEST(FontTest, QueuedTextsAreLaidOutAFewACallOldestFirst) {
    Engine e;
    FontLibrary& fonts = e.Module<FontLibrary>();
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    e.Module<AssetCache>().SetGeneratedRoot(TUNNIX_BINARY_DIR "/content");
    Font& font = fonts.Get(FontLibrary::kDefaultFont);
    const FontFace& face = *fonts.Face(FontLibrary::kDefaultFont);
    const size_t before = face.glyphCount();
    for (const char* text : {"ab", "cd", "ef"}) fonts.QueuePrewarm(font, text);
    EXPECT_EQ(face.glyphCount(), before) << "queued, not laid out";
    fonts.PrewarmSome(2);
    EXPECT_EQ(face.glyphCount(), before + 4) << "a, b, c and d";
    fonts.PrewarmSome(2);
    EXPECT_EQ(face.glyphCount(), before + 6);
    fonts.QueuePrewarm(font, "ab");
    fonts.PrewarmSome(2);
    EXPECT_EQ(face.glyphCount(), before + 6) << "glyphs are made once";
}

// A font that does not open is named once, and its text takes the fallback list's faces.
TEST(FontTest, MissingFontLogsItsNameOnceAndFallsBackToTheListsFaces) {
    Engine e;
    e.log().echoProblems = false;
    std::vector<std::string> errors;
    e.log().AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    FontLibrary& fonts = e.Module<FontLibrary>();
    e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    // (the CJK subset is made in the build folder, not in the browser build's data file)
    e.Module<AssetCache>().SetGeneratedRoot(TUNNIX_BINARY_DIR "/content");
    Font& font = fonts.Get("fonts/Nope.ttf");
    EXPECT_FALSE(font.isPlaceholder());
    EXPECT_EQ(font.faceCount(), 3u) << "the three faces of content/fonts/Fallback.json";
    EXPECT_EQ(&fonts.Get("fonts/Nope.ttf"), &font);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("content/fonts/Nope.ttf"), std::string::npos);
    const GlyphMetrics& box = *Shaped(font, U"x")[0].image;
    EXPECT_TRUE(box.visible);
    EXPECT_GT(box.advance, 0.0f);
    TextLayout layout;
    layout.Build("ab", TextStyle{}, font, {0, 0}, {1000, 100});
    EXPECT_EQ(layout.glyphs().size(), 2u);
}

// Best fit on the fixed font (every character half an em): the largest size in the range at
// which the text fits its box, breaking only where ICU allows, never inside a word.
TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsAndNeverBreaksAWord) {
    struct Case {
        const char* what;
        const char* text;
        glm::vec2 box;
        float minSize, maxSize;
        float size;  // expected
        std::vector<std::string> lines;
        bool shrankWord;
    } cases[] = {
        // 26 characters, 13 em: too wide at 60, one line at 500 / 13 (never two half-words).
        {"a long German compound", "Geschwindigkeitsbegrenzung", {500, 200}, 20, 60, 500.0f / 13.0f,
         {"Geschwindigkeitsbegrenzung"}, false},
        // One line would need 7 em; two lines at 75 are 4 em wide and 1 + 1.2 line heights high.
        {"a two-word title", "LEVEL COMPLETE", {300, 200}, 30, 80, 75, {"LEVEL", "COMPLETE"}, false},
        // Already fits: stays at the largest size.
        {"a short word", "OK", {300, 200}, 30, 80, 80, {"OK"}, false},
        // Between any two kana, but never before the closing "！".
        {"a Japanese title", "レベルクリア！", {15, 100}, 5, 10, 10, {"レベル", "クリ", "ア！"}, false},
        // 21 characters, 10.5 em: wider than the box even at the smallest size 20, so smaller.
        {"a word too wide at minSize", "Donaudampfschifffahrt", {100, 100}, 20, 40, 100.0f / 10.5f,
         {"Donaudampfschifffahrt"}, true},
        // Too many lines for the height even at the smallest size: stays there and overflows.
        {"too much text", "aa bb cc dd ee ff gg hh", {15, 20}, 10, 20, 10, {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh"},
         false},
    };
    FixedFont font;
    for (const Case& c : cases) {
        TextStyle style;
        style.fit = true;
        style.size = c.maxSize;
        style.minSize = c.minSize;
        TextLayout layout;
        layout.Build(c.text, style, font, {0, 0}, c.box);
        EXPECT_NEAR(layout.fittedSize(), c.size, c.size * 2e-3f) << c.what;
        std::vector<std::string> lines(layout.lines().size());
        for (size_t i = 0; i < lines.size(); ++i) layout.AppendLineText(i, lines[i]);
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(layout.shrankWord(), c.shrankWord) << c.what;
        EXPECT_EQ(layout.overflows(), std::string(c.what) == "too much text") << c.what;
        for (const TextLine& l : layout.lines()) EXPECT_LE(l.width, c.box.x * 1.001f) << c.what;
    }
}
