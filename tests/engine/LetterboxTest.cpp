// The letterbox: where a portrait picture sits in windows of every shape, and how pointer
// positions reach it.

#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

using namespace engine;

// The side that runs out first sets the scale and the other side is rounded. In 1920x1080 the
// height limits: 1080 * 540 / 960 = 607.5 becomes 608, and x = (1920 - 608) / 2 = 656. In the
// square window 562.5 becomes 563, and the 437 spare pixels put x at 218, rounded down.
TEST(Letterbox, ThePictureKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        const char* what;
        int windowW, windowH;
        PixelRect picture;
    } cases[] = {
        {"the window it was made for", 540, 960, {0, 0, 540, 960}},
        {"twice as large, same shape", 1080, 1920, {0, 0, 1080, 1920}},
        {"wide: bars left and right", 1920, 1080, {656, 0, 608, 1080}},
        {"square", 1000, 1000, {218, 0, 563, 1000}},
        {"tall and narrow: bars above and below", 540, 1200, {0, 120, 540, 960}},
        {"odd spare pixels: the extra one goes right", 541, 960, {0, 0, 540, 960}},
        {"a collapsed window still has a one-pixel picture", 0, 0, {0, 0, 1, 1}},
        {"a sliver", 2000, 3, {999, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        Letterbox box(540, 960);
        box.Fit(c.windowW, c.windowH);
        const PixelRect& p = box.picture();
        EXPECT_EQ(p, c.picture) << c.what << ": got " << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

// Mapping takes off the picture's corner and does not scale, so results are in window-sized
// pixels, not in units of 540x960: 960 - 656 = 304. The right edge is exclusive: x = 656 + 608 =
// 1264 is already bar.
TEST(Letterbox, PointerPositionsMapIntoThePictureAndBarsBelongToNoOne) {
    Letterbox box(540, 960);
    box.Fit(1920, 1080);  // picture at x 656..1264, full height
    struct Case {
        const char* what;
        glm::vec2 window;
        std::optional<glm::vec2> picture;
    } cases[] = {
        {"bottom-left corner of the picture", {656, 0}, glm::vec2(0, 0)},
        {"just inside the top-right corner", {1263.5f, 1079.5f}, glm::vec2(607.5f, 1079.5f)},
        {"centre", {960, 540}, glm::vec2(304, 540)},
        {"the left bar", {100, 540}, std::nullopt},
        {"the right bar, at the picture's edge", {1264, 540}, std::nullopt},
        {"outside the window", {-5, 540}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<glm::vec2> got = box.ToPicture(c.window);
        // Both sides must agree on having a value before either is dereferenced.
        ASSERT_EQ(got.has_value(), c.picture.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, *c.picture) << c.what;
        }
    }
    // Each axis is clamped by itself: x = 100 lies left of the picture and becomes 0, y = 2000
    // becomes the full height of 1080.
    EXPECT_EQ(box.ToPictureClamped({100, 2000}), glm::vec2(0, 1080)) << "a drag onto a bar runs along the edge";
    EXPECT_EQ(box.ToPictureClamped({960, 540}), glm::vec2(304, 540));

    // A second Fit replaces the placement of the first.
    box.Fit(540, 1200);  // bars above and below: the picture starts 120 pixels up
    EXPECT_EQ(box.ToPicture({270, 130}), glm::vec2(270, 10));
    EXPECT_EQ(box.ToPicture({270, 100}), std::nullopt);
}

// Each side keeps what its bar does not cover, never less than 0. On the tall phone the bottom
// gives 130 - 120 = 10 and the top, 100 against 120, gives 0. Sideways, the right bar is also 656
// wide, so 700 leaves 44, while the top has no bar and keeps its 20.
TEST(Letterbox, TheBarsTakeTheFirstPartOfTheWindowsInsets) {
    using Insets = Application::SafeInsets;
    // The four inset numbers stand for top, bottom, left and right, in that order.
    struct Case {
        const char* what;
        int windowW, windowH;
        Insets window, picture;
    } cases[] = {
        {"the picture fills the window: all of it", 540, 960, {40, 30, 10, 5}, {40, 30, 10, 5}},
        {"a tall phone: bars of 120 above and below swallow a notch", 540, 1200, {100, 130, 0, 0}, {0, 10, 0, 0}},
        {"turned sideways: the side bars take the notch and the corners", 1920, 1080, {20, 0, 130, 700}, {20, 0, 0, 44}},
        {"none", 1000, 1000, {}, {}},
    };
    for (const Case& c : cases) {
        Letterbox box(540, 960);
        // The bars come from the last Fit, so it has to run before OnPicture.
        box.Fit(c.windowW, c.windowH);
        const Insets got = box.OnPicture(c.window);
        EXPECT_EQ(got, c.picture) << c.what << ": got " << got.top << "," << got.bottom << "," << got.left << "," << got.right;
    }
}
