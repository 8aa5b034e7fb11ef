// The UI drawn for real: a start screen (title with outline, a rounded play button, a progress
// bar, level badges, a coin counter and icons from PNG sprites, a switch, a joystick ring, a
// radial timer) rendered
// offscreen over the 3D pass, with pixel colours checked at points computed from the layout.

#include "UiFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontLibrary.h"
#include "support/TempDir.h"

#include "support/Png.h"

using namespace engine;

namespace {

// Adds canvas-point lookup to the decoded image. It has no members of its own and stays an
// aggregate, which is what lets Load wrap the result of Png::Read in braces.
struct Picture : Png {
    /// The pixel under canvas point `p` (y up), as 0..1 colour.
    glm::vec4 At(glm::vec2 p, float scale) const {
        // Canvas y runs up while image rows run down, so the row is flipped. In a 960-pixel-high
        // image at scale 0.5, point (540, 1450) reads column 270, row 959 - 725 = 234. Nothing is
        // clamped, so a point must lie inside the canvas: y = 1920 would give row -1.
        int x = int(p.x * scale), y = h - 1 - int(p.y * scale);
        const uint8_t* c = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return glm::vec4(c[0], c[1], c[2], c[3]) / 255.0f;
    }
};

Picture Load(const std::string& path) { return {Png::Read(path)}; }

::testing::AssertionResult Near(glm::vec4 got, glm::vec4 want, const char* where, float tol = 0.02f) {
    // Alpha is left out of the comparison. The default tolerance of 0.02 is about 5 steps of an
    // 8-bit channel, which absorbs rounding in blending and storage.
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << where << ": got (" << got.r << ", " << got.g << ", " << got.b
                                                 << ") instead of (" << want.r << ", " << want.g << ", " << want.b
                                                 << ")";
    return ::testing::AssertionSuccess();
}

// Straight-alpha blending over an opaque background, used to compute what a translucent shape
// should look like. The track over the sky has red 1 * 0.35 + 0.36 * 0.65 = 0.584.
glm::vec4 Over(glm::vec4 top, glm::vec4 below) {
    return glm::vec4(glm::vec3(top) * top.a + glm::vec3(below) * (1.0f - top.a), 1.0f);
}

// The palette is shared by Build and the pixel checks, so changing a colour here moves the drawing
// and the expectation together.
struct StartScreen : uitest::UiWorld {
    const glm::vec4 sky{0.36f, 0.62f, 0.86f, 1.0f};
    const glm::vec4 gold{1.0f, 0.78f, 0.2f, 1.0f};
    const glm::vec4 track{1.0f, 1.0f, 1.0f, 0.35f};
    const glm::vec4 green{0.24f, 0.8f, 0.44f, 1.0f};
    const glm::vec4 ink{0.1f, 0.2f, 0.42f, 1.0f};

    // For a child, `center` is an offset from the middle of its parent: the joystick handle at {0,
    // 0} is looked up at the ring's own centre, (180, 260).
    Image& Shape(const char* name, glm::vec2 center, glm::vec2 size, ImageShape shape, glm::vec4 color,
                 GameObject* parent = nullptr) {
        Image& img = Box(name, center, size, parent).gameObject().AddComponent<Image>();
        img.shape = shape;
        img.color = color;
        // Half the shorter side turns a rounded rectangle into a pill: the 700 x 60 bar gets
        // radius 30.
        img.cornerRadius = std::min(size.x, size.y) * 0.5f;
        return img;
    }
    Label& Text(const char* name, glm::vec2 center, glm::vec2 size, const char* text, float fontSize, bool bold,
                GameObject* parent = nullptr) {
        Label& l = Box(name, center, size, parent).gameObject().AddComponent<Label>();
        l.text = text;
        l.maxSize = fontSize;
        if (bold) l.font = {"fonts/DejaVuSans-Bold.ttf"};
        return l;
    }

    // Creation order matters, because siblings draw in hierarchy order. The fill must follow the
    // track, and the badges must follow both to cover the bar's ends. The pixel checks below use
    // these positions as literal numbers, so moving an element means recomputing its sample
    // points.
    void Build() {
        // Progress bar with level badges.
        Shape("Track", {540, 1730}, {700, 60}, ImageShape::RoundedRectangle, track);
        // Same rect as the track, so only the fill amount separates them: the bar starts at x =
        // 540 - 350 = 190 and 60% of 700 adds 420, ending at 610. The samples at x = 300 and x =
        // 800 fall on either side.
        Image& fill = Shape("Fill", {540, 1730}, {700, 60}, ImageShape::RoundedRectangle, gold);
        fill.fillMethod = FillMethod::Horizontal;
        fill.SetFillAmount(0.6f);
        Image& now = Shape("Current", {140, 1730}, {120, 120}, ImageShape::Ellipse, {1.0f, 0.55f, 0.2f, 1});
        Text("7", {0, 0}, {120, 120}, "7", 64, true, &now.gameObject());
        Image& next = Shape("Next", {940, 1730}, {120, 120}, ImageShape::Ellipse, {1, 1, 1, 0.9f});
        Text("8", {0, 0}, {120, 120}, "8", 64, true, &next.gameObject()).color = ink;
        // Coin counter.
        Image& pill = Shape("Coins", {900, 1580}, {260, 90}, ImageShape::RoundedRectangle, {0, 0, 0, 0.3f});
        // The offset of -85 from the pill's centre at 900 puts the coin at x = 815, the column
        // sampled by the test.
        Shape("Coin", {-85, 0}, {70, 70}, ImageShape::Rectangle, {1, 1, 1, 1}, &pill.gameObject()).sprite =
            {"sprites/coin.png"};
        Text("Count", {35, 0}, {170, 90}, "128", 56, true, &pill.gameObject());
        // Title and hint.
        Label& title = Text("Title", {540, 1250}, {1000, 240}, "TUNNIX", 190, true);
        title.outlineWidth = 10;
        title.outlineColor = ink;
        Text("Hint", {540, 1060}, {900, 100}, "Slide to pop every bubble", 56, false).color = {1, 1, 1, 0.9f};
        // Play button.
        GameObject& play = Shape("Play", {540, 660}, {500, 200}, ImageShape::RoundedRectangle, green).gameObject();
        play.AddComponent<Button>();
        Label& caption = Text("Caption", {0, 6}, {500, 200}, "PLAY", 100, true, &play);
        caption.outlineWidth = 4;
        caption.outlineColor = {0.1f, 0.45f, 0.25f, 1};
        // Centred at (740, 540) on the canvas and spanning x 665 to 815, so it overlaps the
        // button's lower right part but stays clear of the button samples at x = 540 and x = 296.
        Image& hand = Shape("Hand", {200, -120}, {150, 150}, ImageShape::Rectangle, {1, 1, 1, 1}, &play);
        hand.sprite = {"sprites/hand.png"};
        Shape("Settings", {90, 1580}, {90, 90}, ImageShape::Rectangle, {1, 1, 1, 0.9f}).sprite = {"sprites/gear.png"};
        // A sound switch, a joystick ring and a radial timer along the bottom.
        GameObject& sw = Shape("Switch", {540, 330}, {180, 90}, ImageShape::RoundedRectangle, green).gameObject();
        sw.AddComponent<Toggle>();
        // 45 is the centre of the switch's right end cap (half width 90 minus radius 45), leaving
        // a 7-unit rim around the knob.
        Shape("Knob", {45, 0}, {76, 76}, ImageShape::Ellipse, {1, 1, 1, 1}, &sw);
        Image& ring = Shape("Stick", {180, 260}, {240, 240}, ImageShape::Ring, {1, 1, 1, 0.6f});
        ring.ringWidth = 14;
        // The group's alpha also applies to the handle created below as a child: 0.9 * 0.8 = 0.72,
        // the value the test blends over the sky.
        ring.gameObject().AddComponent<CanvasGroup>().alpha = 0.8f;
        Shape("Handle", {0, 0}, {96, 96}, ImageShape::Ellipse, {1, 1, 1, 0.9f}, &ring.gameObject());
        Image& timer = Shape("Timer", {900, 260}, {170, 170}, ImageShape::Ring, gold);
        timer.ringWidth = 22;
        timer.fillMethod = FillMethod::Radial;
        timer.fillOrigin = FillOrigin::Top;
        timer.SetFillAmount(0.7f);
    }
};

}  // namespace

// The screen is built once and only the sample count changes between passes, so a mismatch in a
// single pass points to multisampling rather than layout.
TEST_F(StartScreen, DrawsOverTheSceneWithExactShapesFillsAndText) {
    e.app().screenWidth = 540;
    e.app().screenHeight = 960;
    const float scale = 0.5f;  // pixels per canvas unit
    RenderSystem& rs = e.Module<RenderSystem>();
    // Clearing to the sky colour gives every "nothing drawn here" check a known value.
    rs.clearColor = sky;
    Build();
    // Without multisampling and with four samples a pixel: the same colours at each point below.
    for (int msaa : {0, 4}) {
        SCOPED_TRACE("msaa " + std::to_string(msaa));
        TempDir dir;
        rs.msaa = msaa;
        // The counter keeps growing across passes, so each pass compares against its own starting
        // value. The request names the next frame, which the single StepHeadless call then runs.
        const int shots = rs.screenshotsWritten();
        rs.RequestScreenshot(e.time().frameCount() + 1, dir / "start.png");
        e.StepHeadless();
        ASSERT_EQ(rs.screenshotsWritten(), shots + 1) << "is Mesa's EGL (libegl-mesa0) installed?";
        // Without this check, a pass that silently ran with another sample count could still match
        // every colour.
        EXPECT_EQ(rs.msaaInUse(), msaa);
        Picture p = Load(dir / "start.png");
        ASSERT_EQ(p.w, 540);
        ASSERT_EQ(p.h, 960);

        EXPECT_TRUE(Near(p.At({540, 1450}, scale), sky, "open sky between the title and the bar"));
        EXPECT_TRUE(Near(p.At({300, 1730}, scale), gold, "the bar's filled part (60% reaches x = 610)"));
        EXPECT_TRUE(Near(p.At({800, 1730}, scale), Over(track, sky), "the bar's empty track"));
        EXPECT_TRUE(Near(p.At({540, 580}, scale), green, "the play button under its caption"));
        // The button's box starts at (290, 560) and its corner arc is centred at (390, 660) with
        // radius 100. This point is 94 units away on both axes, about 133 in all, so it is inside
        // the box but beyond the arc.
        EXPECT_TRUE(Near(p.At({296, 566}, scale), sky, "the play button's rounded-off corner"));
        // 50 units from the badge's centre on both axes is about 71, beyond the radius of 60 but
        // within the 60-unit half side.
        EXPECT_TRUE(Near(p.At({90, 1680}, scale), sky, "outside the level badge's circle, inside its square"));
        EXPECT_TRUE(Near(p.At({900, 336}, scale), gold, "the timer ring at the top, where its fill starts"));
        EXPECT_TRUE(Near(p.At({822, 300}, scale), sky, "the last 30% of the timer ring (left of the top) is cut"));
        EXPECT_TRUE(Near(p.At({180, 260}, scale), Over({1, 1, 1, 0.9f * 0.8f}, sky), "the joystick handle in its group"));
        EXPECT_TRUE(Near(p.At({815, 1560}, scale), gold, "the coin sprite's face below its star", 0.04f));

        // The title: white letters inside a dark outline, nothing else in the gaps of its box.
        int white = 0, outline = 0;
        // Two canvas units are one pixel at this scale, so the sweep reads 440 x 70 = 30800
        // pixels. Blended edge pixels match neither colour and go uncounted, which is why the
        // limits are only lower bounds.
        for (float x = 100; x < 980; x += 2)
            for (float y = 1180; y < 1320; y += 2) {
                glm::vec4 c = p.At({x, y}, scale);
                white += Near(c, glm::vec4(1), "", 0.05f) ? 1 : 0;
                outline += Near(c, ink, "", 0.05f) ? 1 : 0;
            }
        EXPECT_GT(white, 2000);
        EXPECT_GT(outline, 500);
    }
}

// One label per script, drawn for real: each shows ink inside its own text box, none of its
// glyphs is the missing-character box, and the gap between labels stays clear.
TEST_F(StartScreen, EveryScriptDrawsItsLettersWhereItsTextIs) {
    e.app().screenWidth = 540;
    e.app().screenHeight = 960;
    const float scale = 0.5f;
    RenderSystem& rs = e.Module<RenderSystem>();
    rs.clearColor = {1, 1, 1, 1};
    struct Sample {
        const char* script;
        const char* text;
    } samples[] = {
        {"Latin", "TOUCHE POUR JOUER"},
        {"Cyrillic", "НАЖМИ, ЧТОБЫ ИГРАТЬ"},
        {"Arabic", "انقر للعب"},
        {"Thai", "แตะเพื่อเล่น"},
        {"Japanese", "タップしてプレイ"},
        {"Korean", "탭하여 플레이"},
        {"Chinese", "點擊開始遊戲"},
    };
    std::vector<Label*> labels;
    for (size_t i = 0; i < std::size(samples); ++i) {
        // Rows are 240 apart and boxes 160 high, leaving 80 clear units between them. Odd rows use
        // the bold font, so both weights are exercised.
        Label& l = Text(samples[i].script, {540, 1750 - 240 * float(i)}, {1000, 160}, samples[i].text, 90, i % 2 == 1);
        l.color = ink;
        labels.push_back(&l);
    }
    TempDir dir;
    rs.RequestScreenshot(1, dir / "scripts.png");
    e.StepHeadless();
    ASSERT_EQ(rs.screenshotsWritten(), 1);
    Picture p = Load(dir / "scripts.png");
    ASSERT_EQ(p.w, 540);

    FontLibrary& fonts = e.Module<FontLibrary>();
    for (size_t i = 0; i < labels.size(); ++i) {
        const TextLayout& layout = labels[i]->layout();
        ASSERT_FALSE(layout.glyphs().empty()) << samples[i].script;
        Font& font = fonts.Get(labels[i]->font.path);
        // Starts inverted so that the first glyph sets both corners; the check for empty glyphs
        // above guarantees there is one.
        glm::vec2 lo(1e9f), hi(-1e9f);
        // A glyph counts as real when its page is, by address, one of the pages owned by a face of
        // the label's font. A page found in none of them marks the missing-character box.
        for (const PlacedGlyph& g : layout.glyphs()) {
            bool fromAFace = false;
            for (size_t f = 0; f < font.faceCount(); ++f)
                for (size_t pg = 0; pg < font.face(f).pages().pageCount(); ++pg)
                    fromAFace |= g.page == &font.face(f).pages().page(pg);
            EXPECT_TRUE(fromAFace) << samples[i].script << ": U+" << std::hex << unsigned(g.codepoint) << " is a box";
            lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
        }
        // Layout coordinates are the label's rect, which sits at the label's canvas position.
        const Rect rect = labels[i]->GetComponent<RectTransform>()->rect();
        const glm::vec2 centre{540, 1750 - 240 * float(i)};
        // Moves layout coordinates onto the canvas by matching the two centres. For a rect centred
        // on the origin, the offset is simply the label's canvas position.
        const glm::vec2 offset = centre - (rect.min + rect.max) * 0.5f;
        int inked = 0, total = 0;
        // `total` counts every sampled point through the inner loop's increment. More than a
        // twentieth must be close to the ink colour, with a wide tolerance so that softened edges
        // of thin strokes count too. An empty area fails, since 0 is not greater than 0.
        for (float x = lo.x; x < hi.x; x += 2)
            for (float y = lo.y; y < hi.y; y += 2, ++total)
                inked += Near(p.At(glm::vec2(x, y) + offset, scale), ink, "", 0.25f) ? 1 : 0;
        EXPECT_GT(inked, total / 20) << samples[i].script << ": too little ink in the text's box";
        // 120 below a label's centre is midway to the next one: for the first row y = 1630,
        // between boxes ending at 1670 and starting at 1590.
        EXPECT_TRUE(Near(p.At({540, centre.y - 120}, scale), {1, 1, 1, 1}, samples[i].script));
    }
}
