// The windowed game: without a display it refuses in one line that points at --headless; on a
// virtual display it runs the real window path for --frames frames, letterboxes the picture and
// remembers the window's place in the data folder.

#include "RunInWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(WindowCli, NoDisplayIsOneLineSuggestingHeadlessAndExit1) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    RunResult r = RunTunnix({"--frames", "1"});
    EXPECT_EQ(r.code, Code(ExitCode::NoWindow));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("tunnix: cannot open a window", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("use --headless"), std::string::npos) << r.err;
}

TEST(WindowCli, AWindowedRunEndsAfterItsFramesLetterboxesAndKeepsItsPlace) {
    if (!HasVirtualDisplay()) GTEST_SKIP() << kNoVirtualDisplay;
    TempDir dir;
    const std::string data = dir / "data";
    RunResult first = RunInWindow({"--frames", "30", "--data-dir", data, "--trace", dir / "t.jsonl", "--screenshot",
                                   "30:" + dir / "last.png"});
    ASSERT_EQ(first.code, Code(ExitCode::Ok)) << first.err;
    std::vector<nlohmann::json> trace = ParseTrace(ReadFile(dir / "t.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["kind"], "screenshot");
    EXPECT_EQ(trace.back()["frame"], 30) << "--frames ends a windowed run too, after its last frame";
    EXPECT_EQ(PngSize(ReadFile(dir / "last.png")), std::make_pair(540, 960));
    const std::string placed = ReadFile(data + "/window.json");
    EXPECT_NE(placed.find("\"width\":540,\"height\":960,\"fullscreen\":false"), std::string::npos) << placed;

    // A wide window from last time: it opens at that size, and the portrait picture inside it
    // is letterboxed (the screenshot is the picture alone).
    std::ofstream(data + "/window.json") << R"({"x": 20, "y": 30, "width": 900, "height": 600})";
    RunResult wide = RunInWindow({"--frames", "10", "--data-dir", data, "--screenshot", "10:" + dir / "wide.png"});
    ASSERT_EQ(wide.code, Code(ExitCode::Ok)) << wide.err;
    EXPECT_EQ(PngSize(ReadFile(dir / "wide.png")), std::make_pair(338, 600));
    EXPECT_NE(ReadFile(data + "/window.json").find("\"width\":900,\"height\":600"), std::string::npos);

    // A damaged file is reported and the window opens at its default place.
    std::ofstream(data + "/window.json") << R"({"x": 20, "y": 30, "width": "big", "height": 600})";
    RunResult damaged = RunInWindow({"--frames", "5", "--data-dir", data});
    EXPECT_EQ(damaged.code, Code(ExitCode::Ok)) << damaged.err;
    EXPECT_NE(damaged.err.find(data + "/window.json:1:29: field \"width\": expected an integer 16..16384"),
              std::string::npos)
        << damaged.err;
    EXPECT_NE(ReadFile(data + "/window.json").find("\"width\":540,\"height\":960"), std::string::npos);
}

// In a window, a game scene that does not load gives a plain screen naming the errors rather
// than an empty world; the run still ends with the content-error exit code.
TEST(WindowCli, AGameSceneThatDoesNotLoadShowsTheContentErrorScreen) {
    if (!HasVirtualDisplay()) GTEST_SKIP() << kNoVirtualDisplay;
    TempDir dir;
    std::filesystem::copy(TUNNIX_SOURCE_DIR "/content", dir / "content", std::filesystem::copy_options::recursive);
    const std::string ui = ReadFile(dir / "content/scenes/UI.json");
    dir.Write("content/scenes/UI.json", ui.substr(0, ui.size() / 2));
    RunResult r = RunInWindow({"--frames", "20", "--content", dir / "content", "--data-dir", dir / "data", "--trace",
                               dir / "t.jsonl"});
    EXPECT_EQ(r.code, Code(ExitCode::ContentError)) << r.err;
    EXPECT_NE(r.err.find("content/scenes/UI.json:"), std::string::npos) << r.err;
    int shown = 0;
    for (const auto& l : ParseTrace(ReadFile(dir / "t.jsonl")))
        shown += l["kind"] == "screen" && l["name"] == "ContentError" && l["shown"] == true;
    EXPECT_EQ(shown, 1);
}

// The demo mode: in a real window, whose frames come as fast as the machine draws them, the bot
// plays the first level through the window's input path to the claim, paced on real time.
TEST(WindowCli, AutoplayInAWindowWinsAndClaimsTheFirstLevel) {
    if (!HasVirtualDisplay()) GTEST_SKIP() << kNoVirtualDisplay;
    TempDir dir;
    RunResult r = RunInWindow({"--autoplay", "1", "--data-dir", dir / "data", "--trace", dir / "t.jsonl"});
    ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    std::vector<nlohmann::json> levels;
    for (const nlohmann::json& l : ParseTrace(ReadFile(dir / "t.jsonl")))
        if (l["kind"] == "autoplay") levels.push_back(l);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["won"], true);
    EXPECT_EQ(levels[0]["file"], "content/levels/01.maze");
    EXPECT_NE(ReadFile(dir / "data/Save.s").find("<level>2</level>"), std::string::npos);
}

// The window's samples a pixel: automatic draws plain on the virtual display's software
// rasteriser (the window it opened to ask the driver is kept), and a count asked for is drawn with.
TEST(WindowCli, AutomaticMultisamplingDrawsPlainOnTheSoftwareRasteriserAndAnAskedCountIsKept) {
    if (!HasVirtualDisplay()) GTEST_SKIP() << kNoVirtualDisplay;
    struct Case {
        std::vector<std::string> options;
        int msaa;
    } cases[] = {{{}, 0}, {{"--msaa", "4"}, 4}, {{"--msaa", "0"}, 0}};
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = {"--frames", "61", "--data-dir", dir / "data", "--trace", dir / "t.jsonl"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RunResult r = RunInWindow(args, 60);
        ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
        int lines = 0;
        for (const nlohmann::json& l : ParseTrace(ReadFile(dir / "t.jsonl")))
            if (l["kind"] == "render") {
                EXPECT_EQ(l["msaa"], c.msaa) << l.dump();
                ++lines;
            }
        EXPECT_GT(lines, 0) << "a windowed run with a trace writes render lines";
    }
}
