// The text stack on the shipped faces: shaping (Arabic joining and order), ICU line breaking
// (Thai words, CJK characters, marks), the fallback list, missing characters, atlas pages.

#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct ShippedFonts : ::testing::Test {
    Engine e;
    std::vector<std::string> warnings;
    ShippedFonts() {
        e.log().echoProblems = false;
        e.log().AddListener([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) warnings.emplace_back(text);
        });
        e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        // (the CJK subset is made in the build folder, not in the browser build's data file)
        e.Module<AssetCache>().SetGeneratedRoot(TUNNIX_BINARY_DIR "/content");
    }
    Font& font() { return e.Module<FontLibrary>().Get(""); }
    /// One line, no wrapping, 10 units a em.
    const TextLayout& Line(std::string_view text, float width = 0.0f) {
        TextStyle style;
        style.size = 10.0f;
        style.wrap = width > 0.0f;
        layout.Build(text, style, font(), {0, 0}, {width, 100});
        return layout;
    }
    /// The code point index where each line starts (its smallest cluster).
    std::vector<uint32_t> LineStarts() {
        std::vector<uint32_t> starts;
        for (const TextLine& l : layout.lines()) {
            uint32_t first = UINT32_MAX;
            for (size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i)
                first = std::min(first, layout.glyphs()[i].cluster);
            starts.push_back(first);
        }
        return starts;
    }
    TextLayout layout;
};

}  // namespace

TEST_F(ShippedFonts, ArabicJoinsItsLettersAndReadsRightToLeft) {
    // ba, ya, ta: initial, medial and final forms, none of them the isolated letter.
    const char* word = "\xD8\xA8\xD9\x8A\xD8\xAA";  // "بيت"
    Line(word);
    ASSERT_EQ(layout.glyphs().size(), 3u);
    const char32_t letters[] = {0x0628, 0x064A, 0x062A};
    for (int i = 0; i < 3; ++i) {
        // Visual order is left to right, so the last letter comes first.
        const PlacedGlyph& g = layout.glyphs()[size_t(2 - i)];
        EXPECT_EQ(g.codepoint, letters[i]);
        EXPECT_EQ(g.cluster, uint32_t(i));
        TextLayout isolated;
        isolated.Build(std::string(i == 0 ? "\xD8\xA8" : i == 1 ? "\xD9\x8A" : "\xD8\xAA"), TextStyle{}, font(), {0, 0},
                       {0, 0});
        ASSERT_EQ(isolated.glyphs().size(), 1u);
        EXPECT_NE(g.uvMin, isolated.glyphs()[0].uvMin) << "letter " << i << " kept its isolated form";
    }
    EXPECT_GT(layout.glyphs()[0].min.x, -1.0f);
    EXPECT_LT(layout.glyphs()[0].max.x, layout.glyphs()[2].max.x);
    // Digits keep their own left-to-right order inside the right-to-left line.
    Line("\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 12");  // "العالم 12"
    const auto glyphs = layout.glyphs();
    ASSERT_GE(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].codepoint, U'1');
    EXPECT_EQ(glyphs[1].codepoint, U'2');
    EXPECT_EQ(glyphs.back().codepoint, 0x0627u);  // the first letter ends the line, on the right
}

TEST_F(ShippedFonts, LinesBreakWhereTheScriptAllows) {
    struct Case {
        const char* what;
        const char* text;
        float widthInEm;
        std::vector<uint32_t> starts;
    } cases[] = {
        // Thai has no spaces: breaks fall between the words แตก|ฟอง|ให้|หมด|เลย only, never
        // inside one, and never before the tone mark of ให้.
        {"Thai words", "\xE0\xB9\x81\xE0\xB8\x95\xE0\xB8\x81\xE0\xB8\x9F\xE0\xB8\xAD\xE0\xB8\x87\xE0\xB9\x83\xE0\xB8\xAB"
                       "\xE0\xB9\x89\xE0\xB8\xAB\xE0\xB8\xA1\xE0\xB8\x94\xE0\xB9\x80\xE0\xB8\xA5\xE0\xB8\xA2",
         2.0f, {0, 3, 6, 9, 12}},
        // Chinese breaks between any two characters: two fit in 2.5 em.
        {"CJK characters", "\xE7\x82\xB9\xE5\x87\xBB\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F", 2.5f, {0, 2, 4}},
        // A word too wide for the box breaks between characters, but an e with a combining acute
        // (two code points) stays whole.
        {"combining marks", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81", 0.8f, {0, 2, 4}},
        {"spaces", "TAP TO PLAY", 3.0f, {0, 4, 7}},
    };
    for (const Case& c : cases) {
        Line(c.text, c.widthInEm * 10.0f);
        EXPECT_EQ(LineStarts(), c.starts) << c.what;
        for (const TextLine& l : layout.lines()) EXPECT_LE(l.width, c.widthInEm * 10.0f + 1e-3f) << c.what;
    }
}

TEST_F(ShippedFonts, EachCharacterComesFromTheFirstFaceThatHasIt) {
    Font& f = font();
    ASSERT_EQ(f.faceCount(), 3u) << "DejaVu, the CJK subset and Thai, as content/fonts/Fallback.json lists";
    struct Case {
        char32_t c;
        int previous;
        int face;
    } cases[] = {
        {U'A', -1, 0},     // Latin: DejaVu
        {0x0416, -1, 0},   // Cyrillic Zhe: DejaVu
        {0x0628, -1, 0},   // Arabic ba: DejaVu
        {0x30BF, -1, 1},   // katakana TA: the CJK face
        {0x3057, -1, 1},   // hiragana SHI
        {0xD0ED, -1, 1},   // Hangul TAP
        {0x6E38, -1, 1},   // Han
        {0x0E41, -1, 2},   // Thai: Loma
        {0x0E49, 2, 2},    // a Thai tone mark stays with its base's face
        {0x0301, 1, 1},    // so does a combining accent, even though DejaVu has it
    };
    for (const Case& c : cases) EXPECT_EQ(f.FaceFor(c.c, c.previous), c.face) << std::hex << unsigned(c.c);
    // Mixed text is drawn from the right faces: no glyph is a box.
    Line("\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB 5 \xE0\xB8\x94\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB8\x99");  // "レベル 5 ด่าน"
    for (const PlacedGlyph& g : layout.glyphs()) {
        bool inAFace = false;
        for (size_t i = 0; i < f.faceCount(); ++i)
            for (size_t p = 0; p < f.face(i).pages().pageCount(); ++p) inAFace |= g.page == &f.face(i).pages().page(p);
        EXPECT_TRUE(inAFace) << std::hex << unsigned(g.codepoint);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ShippedFonts, ACharacterNoFaceHasIsOneBoxAndOneWarning) {
    Line("a\xF4\x8F\xBF\xBD" "b");  // U+10FFFD, a private-use character no face draws
    ASSERT_EQ(layout.glyphs().size(), 3u);
    EXPECT_EQ(layout.glyphs()[1].codepoint, 0x10FFFDu);
    EXPECT_GT(layout.glyphs()[1].max.x - layout.glyphs()[1].min.x, 2.0f);  // a visible box
    Line("\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("U+10FFFD"), std::string::npos) << warnings[0];
}

TEST(GlyphPagesTest, AFullPageOpensAnotherUpToTheLimit) {
    GlyphPages pages(64, 2);
    std::vector<uint8_t> image(30 * 30, 200);
    glm::vec2 uv0, uv1;
    std::vector<const GlyphAtlas*> got;
    for (int i = 0; i < 9; ++i) got.push_back(pages.Add(image.data(), 30, 30, uv0, uv1));
    // 30 + 1 pixel gap: four a page.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[size_t(i)], &pages.page(0));
    for (int i = 4; i < 8; ++i) EXPECT_EQ(got[size_t(i)], &pages.page(1));
    EXPECT_EQ(got[8], nullptr);
    EXPECT_EQ(pages.pageCount(), 2u);
    EXPECT_EQ(pages.page(1).pixels()[size_t(1 * 64 + 1)], 200);  // the image landed on the new page
    GlyphPages roomy(64, 4);
    std::vector<uint8_t> huge(80 * 80, 1);
    EXPECT_EQ(roomy.Add(huge.data(), 80, 80, uv0, uv1), nullptr);
    EXPECT_EQ(roomy.pageCount(), 0u);  // no empty page left behind
}
