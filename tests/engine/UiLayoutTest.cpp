// UI layout: rects from anchors, pivots, positions and sizes in canvases of several aspect
// ratios and in nested parents; anchored positions across resizes and direct Transform moves;
// and what the draw walk collects (order, group alpha, fills, tints, placeholders, batching).

#include "UiFixture.h"
#include "engine/ui/SpriteLibrary.h"

#include <glm/gtc/epsilon.hpp>

#include <functional>

using namespace engine;
using uitest::UiWorld;

namespace {

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
    // The tables write repeating decimals with two places, such as 3413.33 for 1920 / 1080 * 1920
    // = 3413.333, so each component may differ by up to 0.01.
    auto close = [](glm::vec2 x, glm::vec2 y) { return glm::all(glm::epsilonEqual(x, y, 0.01f)); };
    if (close(a.min, b.min) && close(a.max, b.max)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[" << a.min.x << ", " << a.min.y << "]-[" << a.max.x << ", " << a.max.y
                                         << "] instead of [" << b.min.x << ", " << b.min.y << "]-[" << b.max.x << ", "
                                         << b.max.y << "]";
}

}  // namespace

// The 1080 x 1920 reference area always fits: a taller screen gains height, a wider one width.
// The safe rect keeps the top 4% and the bottom 3% clear on screens taller than 9:16 only,
// unless the insets are given.
TEST_F(UiWorld, CanvasFitsTheReferenceAreaAndKeepsASafeRect) {
    struct Case {
        int w, h;
        glm::vec2 size;
        float scale;
        Rect safe;
    } cases[] = {
        {1080, 1920, {1080, 1920}, 1.0f, {{0, 0}, {1080, 1920}}},               // 9:16 itself
        {540, 960, {1080, 1920}, 0.5f, {{0, 0}, {1080, 1920}}},                 // the desktop window
        {1080, 2400, {1080, 2400}, 1.0f, {{0, 72}, {1080, 2304}}},              // 20:9 gains height
        {1440, 3200, {1080, 2400}, 1.3333333f, {{0, 72}, {1080, 2304}}},        // the same shape, more pixels
        {1536, 2048, {1440, 1920}, 1.0666667f, {{0, 0}, {1440, 1920}}},         // 3:4 gains width
        {1920, 1080, {3413.33f, 1920}, 0.5625f, {{0, 0}, {3413.33f, 1920}}},    // landscape
    };
    for (const Case& c : cases) {
        e.app().screenWidth = c.w;
        e.app().screenHeight = c.h;
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.05f) << c.w << "x" << c.h;
        EXPECT_GE(canvas->size().x, 1080.0f - 0.01f);
        EXPECT_GE(canvas->size().y, 1920.0f - 0.01f);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_TRUE(SameRect(canvas->safeRect(), c.safe)) << c.w << "x" << c.h;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(canvas->ScreenToCanvas({float(c.w), float(c.h)}), canvas->size(), 0.01f)));
    }
    // Given insets (pixels) replace the default, at any shape.
    e.app().screenWidth = 1080;
    e.app().screenHeight = 1920;
    e.app().safeInsets = {100, 50, 20, 30};
    e.app().safeInsetsGiven = true;
    EXPECT_TRUE(SameRect(canvas->safeRect(), {{20, 50}, {1050, 1820}}));
    e.app().safeInsetsGiven = false;
}

// An element with safeArea keeps to the safe rect; its siblings still use the whole screen.
TEST_F(UiWorld, SafeAreaElementsKeepClearOfTheTopAndBottomBands) {
    e.app().screenWidth = 1080;
    e.app().screenHeight = 2400;
    RectTransform& bar = Element("Bar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 100});
    RectTransform& backdrop = Element("Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bar.SetSafeArea(true);
    EXPECT_TRUE(SameRect(CanvasRect(bar), {{340, 2204}, {740, 2304}}));
    EXPECT_TRUE(SameRect(CanvasRect(backdrop), {{0, 0}, {1080, 2400}}));
}

// A rect's size is the anchored span plus the size delta, and its pivot sits at the position
// measured from the same fraction of that span. In "top bar, offset pivot" the span is 1080 x 0,
// so the size is 980 x 200; the pivot (0, 1) lands at (0 + 50, 1920 - 10), giving [50,
// 1710]-[1030, 1910].
TEST_F(UiWorld, AnchorsPivotsAndSizesGiveTheseRects) {
    struct Case {
        const char* what;
        int screenW, screenH;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"centred box", 1080, 1920, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{440, 910}, {640, 1010}}},
        {"bottom-left corner", 1080, 1920, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {{20, 30}, {120, 80}}},
        {"top-right corner", 1080, 1920, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {{970, 1810}, {1070, 1910}}},
        {"full stretch", 1080, 1920, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
        {"stretch, 20 inset", 1080, 1920, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {{20, 20}, {1060, 1900}}},
        {"top bar", 1080, 1920, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {{0, 1720}, {1080, 1920}}},
        {"top bar, offset pivot", 1080, 1920, {0, 1}, {1, 1}, {0, 1}, {50, -10}, {-100, 200}, {{50, 1710}, {1030, 1910}}},
        {"top-right, landscape", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100},
         {{3303.33f, 1810}, {3403.33f, 1910}}},
        {"top bar, landscape", 1920, 1080, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {{0, 1720}, {3413.33f, 1920}}},
        {"centred, half-size window", 540, 960, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
         {{440, 910}, {640, 1010}}},
    };
    for (const Case& c : cases) {
        e.app().screenWidth = c.screenW;
        e.app().screenHeight = c.screenH;
        RectTransform& rt = Element(c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        EXPECT_TRUE(SameRect(CanvasRect(rt), c.expected)) << c.what;
        // Laying the element out writes a place into its Transform, and this makes sure that
        // reading the anchored position back returns exactly what was set, with no drift from the
        // round trip.
        EXPECT_EQ(rt.anchoredPosition(), c.position) << c.what;
        // Removing the element at once leaves the canvas empty for the next row, which may use
        // another screen size.
        DestroyImmediate(rt.gameObject());
    }
}

TEST_F(UiWorld, NestedElementsLayOutInTheirParentsRect) {
    // A 400 x 200 panel centred on the canvas: [340, 860]-[740, 1060].
    RectTransform& panel = Box("Panel", {540, 960}, {400, 200});
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"middle half, 10 inset vertically", {.25f, 0}, {.75f, 1}, {.5f, .5f}, {0, 0}, {0, -20},
         {{440, 870}, {640, 1050}}},
        {"pinned to the panel's top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}, {{350, 1000}, {400, 1050}}},
        {"right edge strip", {1, 0}, {1, 1}, {1, .5f}, {0, 0}, {30, 0}, {{710, 860}, {740, 1060}}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Element(c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, &panel.gameObject());
        EXPECT_TRUE(SameRect(CanvasRect(rt), c.expected)) << c.what;
        DestroyImmediate(rt.gameObject());
    }
    // A grandchild follows when the panel grows: stretch to the panel's full size.
    RectTransform& fill = Element("Fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, &panel.gameObject());
    RectTransform& dot = Element("Dot", {1, 1}, {1, 1}, {.5f, .5f}, {0, 0}, {10, 10}, &fill.gameObject());
    panel.SetSizeDelta({600, 300});
    EXPECT_TRUE(SameRect(CanvasRect(fill), {{240, 810}, {840, 1110}}));
    EXPECT_TRUE(SameRect(CanvasRect(dot), {{835, 1105}, {845, 1115}}));
}

TEST_F(UiWorld, AnchoredPositionSurvivesResizesAndFollowsTransformMoves) {
    RectTransform& corner = Element("Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    e.app().screenWidth = 1920;  // rotate to landscape: still 10 units from the top-right corner
    e.app().screenHeight = 1080;
    EXPECT_TRUE(SameRect(CanvasRect(corner), {{3303.33f, 1810}, {3403.33f, 1910}}));

    // A tween or game code moving the Transform moves the anchored position with it.
    corner.transform().Translate({-100, -50, 0});
    EXPECT_EQ(corner.anchoredPosition(), glm::vec2(-110, -60));
    e.app().screenWidth = 1080;
    e.app().screenHeight = 1920;
    EXPECT_TRUE(SameRect(CanvasRect(corner), {{870, 1760}, {970, 1860}}));
    EXPECT_EQ(corner.anchoredPosition(), glm::vec2(-110, -60));

    // Widths set through the anchors: 350 wide under stretched anchors is a -730 delta.
    RectTransform& line = Element("Line", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 8});
    line.SetSizeWithCurrentAnchors(0, 350);
    EXPECT_FLOAT_EQ(line.sizeDelta().x, 350 - 1080);
    EXPECT_EQ(line.size(), glm::vec2(350, 8));
}

TEST_F(UiWorld, LayoutRunsEveryFrameHeadlessSoGameCodeSeesPositions) {
    ASSERT_TRUE(e.app().isHeadless());
    RectTransform& marker = Element("Marker", {0, 0}, {0, 0}, {.5f, .5f}, {100, 100}, {10, 10});
    marker.SetAnchors({1, 0}, {1, 0});  // re-anchored: takes effect at the next layout
    EXPECT_EQ(glm::vec2(marker.transform().position()), glm::vec2(100, 100));
    e.StepHeadless();
    EXPECT_EQ(glm::vec2(marker.transform().position()), glm::vec2(1180, 100));
}

TEST_F(UiWorld, DrawOrderIsHierarchyOrderAndSkipsInactiveSubtrees) {
    // Each image carries its own red value as a tag, so the draw order can be read back from the
    // vertex colours alone.
    auto image = [&](const char* name, GameObject* parent, float red) -> GameObject& {
        GameObject& go = Box(name, {100, 100}, {10, 10}, parent).gameObject();
        go.AddComponent<Image>().color = {red, 0, 0, 1};
        return go;
    };
    GameObject& a = image("A", nullptr, 0.1f);
    image("A1", &a, 0.2f);
    GameObject& a2 = image("A2", &a, 0.3f);
    image("A2x", &a2, 0.4f);
    image("B", nullptr, 0.5f);
    // Hidden and its child share the tag 0.9, which is absent from the expected list: switching
    // off the parent must drop both, though the child itself stays active.
    GameObject& hidden = image("Hidden", nullptr, 0.9f);
    image("UnderHidden", &hidden, 0.9f);
    hidden.SetActive(false);
    // A second canvas with a higher sort order draws after, though enabled first here... and a
    // lower one before.
    GameObject& front = GameObject::Create("Front");
    // The canvases are created in the order 5, -1, 5 on top of the fixture's own, whose images
    // must come out between the -1 and the 5s.
    front.AddComponent<Canvas>().sortOrder = 5;
    image("OnFront", &front, 0.7f);
    GameObject& back = GameObject::Create("Back");
    back.AddComponent<Canvas>().sortOrder = -1;
    image("OnBack", &back, 0.05f);
    // Equal orders keep their enabling order.
    GameObject& front2 = GameObject::Create("Front2");
    front2.AddComponent<Canvas>().sortOrder = 5;
    image("OnFront2", &front2, 0.75f);

    const UiDrawList& list = ui().BuildDrawList();
    std::vector<float> reds;
    // A quad takes four vertices in a row, so vertex q * 4 is the first of quad q.
    for (size_t q = 0; q < list.quadCount(); ++q) reds.push_back(list.vertices()[q * 4].color.r);
    // Parents come before their children and a subtree is finished before the next sibling: A, A1,
    // A2, A2x, then B. Exact float comparison works because the tags pass through with no alpha or
    // tint arithmetic on red.
    EXPECT_EQ(reds, (std::vector<float>{0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 0.75f}));
}

// An image's alpha is its own times that of the groups above it: Inner gets 0.8 * 0.5 * 0.5 = 0.2.
// Fresh ignores the groups above it and keeps its own 0.9, though it sits under both.
TEST_F(UiWorld, GroupAlphaMultipliesDownTheTreeUnlessAGroupStartsAfresh) {
    GameObject& outer = Box("Outer", {100, 100}, {10, 10}).gameObject();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Box("Inner", {100, 100}, {10, 10}, &outer).gameObject();
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.AddComponent<Image>().color = {1, 1, 1, 0.8f};
    GameObject& fresh = Box("Fresh", {100, 100}, {10, 10}, &inner).gameObject();
    auto& group = fresh.AddComponent<CanvasGroup>();
    group.alpha = 0.9f;
    group.ignoreParentGroups = true;
    fresh.AddComponent<Image>();
    GameObject& gone = Box("Invisible", {100, 100}, {10, 10}, &outer).gameObject();
    gone.AddComponent<CanvasGroup>().alpha = 0.0f;
    gone.AddComponent<Image>();

    const UiDrawList& list = ui().BuildDrawList();
    // Outer has a group but no image and adds no quad, so the two quads are Inner and then Fresh,
    // and Fresh starts at vertex 4.
    ASSERT_EQ(list.quadCount(), 2u);  // alpha 0 draws nothing
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(list.vertices()[4].color.a, 0.9f);
}

// Amounts outside 0..1 are clamped when stored and NaN becomes 0. An amount of 0 leaves the bar
// out of the draw list altogether, while the other amounts keep one quad and hand the fraction to
// the shader.
TEST_F(UiWorld, FillAmountIsClampedAndReachesTheShader) {
    Image& bar = Box("Bar", {540, 960}, {600, 40}).gameObject().AddComponent<Image>();
    bar.shape = ImageShape::RoundedRectangle;
    bar.cornerRadius = 100;  // more than half the height: limited to 20
    bar.fillMethod = FillMethod::Horizontal;
    struct Case {
        float set, stored;
        size_t quads;
    } cases[] = {{0.3f, 0.3f, 1}, {1.5f, 1.0f, 1}, {-0.2f, 0.0f, 0}, {std::nanf(""), 0.0f, 0}};
    for (const Case& c : cases) {
        bar.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar.fillAmount(), c.stored) << c.set;
        const UiDrawList& list = ui().BuildDrawList();
        ASSERT_EQ(list.quadCount(), c.quads) << c.set;
        // An empty list has no first vertex to read.
        if (!c.quads) continue;
        const UiVertex& v = list.vertices()[0];
        // After the mode come the half width, the half height and the corner radius. The half
        // width stays 300 at a fill of 0.3, so the fill does not shrink the shape and its corners
        // keep their form.
        EXPECT_EQ(v.params, glm::vec4(float(int(UiDrawMode::RoundedRect)), 300, 20, 20));
        EXPECT_EQ(v.fill, glm::vec4(1, c.stored, float(int(FillOrigin::Left)), 1));
        // Vertex 0 is the bottom-left corner, (540 - 300, 960 - 20); its local coordinate is the
        // same corner measured from the bar's centre.
        EXPECT_EQ(v.position, glm::vec2(240, 940));
        EXPECT_EQ(v.local, glm::vec2(-300, -20));
    }
}

// A right-to-left canvas reads horizontal anchors, pivots and offsets mirrored; an opted-out
// element keeps its subtree as authored; vertical layout never changes.
TEST_F(UiWorld, RightToLeftMirrorsHorizontalAnchorsPivotsAndOffsets) {
    e.app().screenWidth = 540;  // a small canvas: still 1080 x 1920 units
    e.app().screenHeight = 960;
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect ltr, rtl;
    } cases[] = {
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -10}, {100, 50}, {{20, 1860}, {120, 1910}},
         {{960, 1860}, {1060, 1910}}},
        {"left of centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-300, 0}, {100, 100}, {{190, 910}, {290, 1010}},
         {{790, 910}, {890, 1010}}},
        {"left half, inset", {0, 0}, {.5f, 1}, {0, .5f}, {40, 0}, {0, 0}, {{40, 0}, {580, 1920}},
         {{500, 0}, {1040, 1920}}},
        {"bottom band", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 80}, {{50, 30}, {1030, 110}},
         {{50, 30}, {1030, 110}}},
    };
    RectTransform& kept = Element("Kept", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    kept.SetMirrorInRtl(false);
    for (const Case& c : cases) {
        RectTransform& rt = Element(c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        RectTransform& child = Element(std::string(c.what) + " (kept)", c.anchorMin, c.anchorMax, c.pivot, c.position,
                                       c.size, &kept.gameObject());
        for (bool rtl : {false, true, false}) {
            ui().SetRightToLeft(rtl);
            EXPECT_TRUE(SameRect(CanvasRect(rt), rtl ? c.rtl : c.ltr)) << c.what << (rtl ? ", mirrored" : "");
            EXPECT_TRUE(SameRect(CanvasRect(child), c.ltr)) << c.what << ", opted out";
            EXPECT_EQ(rt.anchoredPosition(), c.position) << c.what << ": the field keeps what content gave";
        }
        DestroyImmediate(rt.gameObject());
        DestroyImmediate(child.gameObject());
    }
}

// A progress bar fills from the right in a mirrored layout, and a label's sides swap.
TEST_F(UiWorld, RightToLeftFillsFromTheRightAndSwapsLabelAlignment) {
    Image& bar = Box("Bar", {540, 960}, {600, 40}).gameObject().AddComponent<Image>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    Label& label = Box("Caption", {540, 600}, {800, 100}).gameObject().AddComponent<Label>();
    label.text = "Sound";
    label.alignment = TextAlign::Left;
    for (bool rtl : {false, true}) {
        ui().SetRightToLeft(rtl);
        const UiDrawList& list = ui().BuildDrawList();
        ASSERT_GT(list.quadCount(), 1u);
        const FillOrigin origin = rtl ? FillOrigin::Right : FillOrigin::Left;
        EXPECT_EQ(list.vertices()[0].fill, glm::vec4(1, 0.25f, float(int(origin)), 1)) << rtl;
        const TextLine& line = label.layout().lines()[0];
        if (rtl) EXPECT_NEAR(line.left + line.width, 400.0f, 0.01f) << "flush right";
        else EXPECT_NEAR(line.left, -400.0f, 0.01f) << "flush left";
    }
}

TEST_F(UiWorld, SpritesDrawTheirPixelsAndCanKeepTheirAspect) {
    // Put stores the pixels under a path, four bytes each, so the image finds them by name without
    // a file on disk. The returned reference is kept to check that the batch points at this very
    // sprite.
    const Sprite& sprite =
        e.Module<SpriteLibrary>().Put("sprites/made.png", 200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
    Image& image = Box("Picture", {540, 960}, {300, 300}).gameObject().AddComponent<Image>();
    image.sprite = {"sprites/made.png"};
    const UiDrawList& stretched = ui().BuildDrawList();
    ASSERT_EQ(stretched.batches().size(), 1u);
    EXPECT_EQ(stretched.batches()[0].texture.source, &sprite);
    EXPECT_EQ(stretched.vertices()[0].position, glm::vec2(390, 810));
    image.preserveAspect = true;  // 2:1 in a square: full width, half height, centred
    const UiDrawList& kept = ui().BuildDrawList();
    EXPECT_EQ(kept.vertices()[0].position, glm::vec2(390, 885));
    // Vertex 2 is the corner opposite vertex 0. A width of 300 at 2:1 gives a height of 150, so y
    // runs from 960 - 75 = 885 to 960 + 75 = 1035.
    EXPECT_EQ(kept.vertices()[2].position, glm::vec2(690, 1035));
    EXPECT_EQ(kept.vertices()[0].uv, glm::vec2(0, 1));  // the image's bottom row at the bottom
}

// A missing sprite shows magenta; a missing font's text takes the fallback faces. Both are named.
TEST_F(UiWorld, MissingSpriteShowsMagentaAMissingFontFallsBackAndBothAreNamed) {
    e.log().echoProblems = false;
    std::vector<std::string> errors;
    e.log().AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Image& icon = Box("Icon", {100, 100}, {50, 50}).gameObject().AddComponent<Image>();
    icon.sprite = {"sprites/nothing.png"};
    icon.color = {0, 1, 0, 1};
    Label& label = Box("Label", {500, 500}, {400, 100}).gameObject().AddComponent<Label>();
    label.font = {"fonts/Gone.ttf"};
    label.text = "Hi you";
    label.color = {0, 0, 1, 1};

    const UiDrawList& list = ui().BuildDrawList();
    ui().BuildDrawList();  // a second frame logs nothing new
    ASSERT_EQ(list.quadCount(), 1u + 5u);  // the icon, then five glyphs (the space draws nothing)
    EXPECT_EQ(list.vertices()[0].color, glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(list.vertices()[4].color, glm::vec4(0, 0, 1, 1)) << "the label's own colour, drawn from a fallback face";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("content/sprites/nothing.png"), std::string::npos);
    EXPECT_NE(errors[1].find("content/fonts/Gone.ttf"), std::string::npos);
}

TEST_F(UiWorld, LabelsLayOutInTheirRectAndBatchByTexture) {
    Box("Back", {540, 960}, {800, 400}).gameObject().AddComponent<Image>();
    Label& label = Box("Label", {540, 960}, {600, 300}).gameObject().AddComponent<Label>();
    label.text = "Tap to play, tap again";
    label.maxSize = 100;
    label.alignment = TextAlign::Center;
    Box("Front", {540, 960}, {10, 10}).gameObject().AddComponent<Image>();

    const UiDrawList& list = ui().BuildDrawList();
    ASSERT_EQ(list.batches().size(), 3u);  // image | glyphs | image
    EXPECT_EQ(list.batches()[1].texture.kind, UiTextureKind::Glyphs);
    EXPECT_EQ(list.batches()[1].indexCount, 6u * 18u);  // 22 characters, 4 spaces
    // Wrapped to two centred lines within the 600-unit rect, in canvas units.
    const TextLayout& layout = label.layout();
    ASSERT_EQ(layout.lines().size(), 2u);
    for (const TextLine& line : layout.lines()) {
        EXPECT_LE(line.width, 600.0f);
        EXPECT_NEAR(line.left + line.width * 0.5f, 0.0f, 0.01f);
    }
    for (size_t q = 1; q < 19; ++q) {
        glm::vec2 p = list.vertices()[q * 4].position;
        EXPECT_TRUE(p.x > 200 && p.x < 880 && p.y > 780 && p.y < 1140) << q;
    }
    label.text = "Go";
    EXPECT_EQ(label.layout().lines().size(), 1u) << "shorter text on one line";
}

// A label lays its text out when the text, its box or its reading direction changes, not per
// frame: drawing the same label again reuses the layout.
TEST_F(UiWorld, ALabelIsLaidOutOncePerChangeNotPerFrame) {
    RectTransform& box = Box("Caption", {540, 600}, {800, 100});
    Label& label = box.gameObject().AddComponent<Label>();
    label.alignment = TextAlign::Left;
    label.text = "Sound";
    struct Step {
        const char* what;
        std::function<void()> change;
        int builds;  // layouts built so far
    } steps[] = {
        {"first draw", [] {}, 1},
        {"drawn again", [] {}, 1},
        {"the same text written again", [&] { label.text = "Sound"; }, 1},
        {"a new text", [&] { label.text = "Vibration"; }, 2},
        {"a wider box", [&] { box.SetSizeDelta({900, 100}); }, 3},
        {"right to left", [&] { ui().SetRightToLeft(true); }, 4},
        {"drawn again mirrored", [] {}, 4},
    };
    for (const Step& s : steps) {
        s.change();
        for (int frame = 0; frame < 3; ++frame) ui().BuildDrawList();
        EXPECT_EQ(label.layoutBuilds(), s.builds) << s.what;
    }
}
