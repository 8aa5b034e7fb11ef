// The window's place between runs: the file round-trips, a damaged one is refused with the
// file, line and field, leaving the caller's value alone, and a saved place is checked against the
// displays there are.

#include "engine/platform/WindowPlacement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

// Saves and loads window places in temporary folders, then checks the arithmetic that fits a place
// to a list of display rectangles, with no window opened. Save and Load return success and explain
// failure through the error string, and Load writes to the caller's object only when it succeeds.
// PlaceOnDisplays works on plain numbers and also reports whether it had to centre the window.
TEST(WindowPlacement, SavedPlaceLoadsBackAndAMissingFileIsQuiet) {
    TempDir dir;
    const WindowPlacement saved{-1200, 45, 700, 1000, true};  // left of the main display, full screen
    std::string error;
    ASSERT_TRUE(saved.Save(dir / "window.json", error)) << error;
    WindowPlacement loaded;
    ASSERT_TRUE(WindowPlacement::Load(dir / "window.json", loaded, error)) << error;
    EXPECT_EQ(loaded, saved);
    // A successful save must leave no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(dir / "window.json.tmp"));

    WindowPlacement untouched;
    EXPECT_FALSE(WindowPlacement::Load(dir / "none.json", untouched, error));
    // False with an empty error means there was nothing to load; a damaged file also returns false
    // but fills the error. Callers need both to tell the two apart.
    EXPECT_EQ(error, "");
    EXPECT_EQ(untouched, WindowPlacement{});
    // Save does not create missing parent folders.
    EXPECT_FALSE(saved.Save(dir / "no/such/folder/window.json", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(WindowPlacement, DamagedFilesAreRefusedNamingTheFieldAndChangeNothing) {
    // Positions are line:column counted from 1. The first text is 29 characters long, so its end
    // is reported at column 30. A bad value is reported where the value starts, and a missing
    // field at the object's opening brace.
    struct Case {
        const char* text;
        const char* error;  // after "PATH:"
    } cases[] = {
        {"{\"x\": 1, \"y\": 2, \"width\": 300", "1:30: expected ',' or '}' after an object member, found the end of the file"},
        {"[1, 2]", "1:1: expected an object {\"x\": ..., \"y\": ..., \"width\": ..., \"height\": ...}"},
        {"{\"x\": 1, \"y\": 2, \"width\": 300}", "1:1: field \"height\" is missing"},
        {"{\"x\": 1, \"y\": 2, \"width\": 3, \"height\": 400}", "1:27: field \"width\": expected an integer 16..16384, found 3"},
        {"{\"x\": 1.5, \"y\": 2, \"width\": 300, \"height\": 400}", "1:7: field \"x\": expected an integer -1048576..1048576, found 1.5"},
        {"{\"x\": 1, \"y\": 2, \"width\": 300, \"height\": 400, \"fullscreen\": 1}",
         "1:61: field \"fullscreen\": expected true or false, found 1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("window.json", c.text);
        // These values differ from those in the texts, so a load that stored x before refusing
        // width would show up below.
        WindowPlacement p{5, 6, 100, 200, false};
        std::string error;
        EXPECT_FALSE(WindowPlacement::Load(dir / "window.json", p, error)) << c.text;
        EXPECT_EQ(error, (dir / "window.json") + ":" + c.error) << c.text;
        EXPECT_EQ(p, (WindowPlacement{5, 6, 100, 200, false})) << c.text;
    }
}

TEST(WindowPlacement, ASavedPlaceOnNoDisplayOpensCentredOnTheFirstAtMostItsSize) {
    const DisplayArea one[] = {{0, 0, 1280, 1024}};
    // The second display begins at x 1280, exactly where the first ends.
    const DisplayArea two[] = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    // Centring 540x960 on 1280x1024 gives (1280 - 540) / 2 = 370 and (1024 - 960) / 2 = 32. Size
    // is limited first: 2560x1440 becomes 1280x1024, which centres at 0,0. A reachable window
    // keeps its corner even when shrunk, hence 10,10. At 1250,1010 only 30x14 pixels are on the
    // display, too few to count as reachable.
    struct Case {
        const char* what;
        // A span does not own its displays, so the arrays above must outlive the table.
        std::span<const DisplayArea> displays;
        int x, y, w, h;
        OpeningPlace want;
    } cases[] = {
        {"on the display: as saved", one, 100, 50, 540, 960, {100, 50, 540, 960, false}},
        {"on the second display", two, 1500, 40, 540, 960, {1500, 40, 540, 960, false}},
        {"the second display unplugged since", one, 1500, 40, 540, 960, {370, 32, 540, 960, true}},
        {"far off every display", two, -5000, -5000, 540, 960, {370, 32, 540, 960, true}},
        {"the desktop's size from a full screen, off screen", one, 2000, 0, 2560, 1440, {0, 0, 1280, 1024, true}},
        {"on the display but larger than it", one, 10, 10, 2000, 2000, {10, 10, 1280, 1024, false}},
        {"only the title bar's corner on it: not reachable", one, 1250, 1010, 540, 960, {370, 32, 540, 960, true}},
        {"no display known: as asked", {}, 5, 6, 7, 8, {5, 6, 7, 8, false}},
    };
    for (const Case& c : cases) {
        const OpeningPlace got = PlaceOnDisplays(c.x, c.y, c.w, c.h, c.displays);
        EXPECT_EQ(got.centred, c.want.centred) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
    }
}
