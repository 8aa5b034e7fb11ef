// Render culling and its counters seen from the command line: a shipped level draws the same
// pixels with and without culling, and --render-stats traces the frame's counts once a second.

#include "RunTunnix.h"
#include "support/Png.h"

#include <gtest/gtest.h>

namespace {

using Pixels = Png;

Pixels Load(const std::string& path) { return Png::Read(path); }

/// Pixels where some colour channel differs by more than `tolerance`.
size_t DifferingPixels(const Pixels& a, const Pixels& b, int tolerance) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

std::vector<nlohmann::json> RenderLines(const std::string& trace) {
    std::vector<nlohmann::json> out;
    for (const auto& line : ParseTrace(trace))
        if (line["kind"] == "render") out.push_back(line);
    return out;
}

}  // namespace

TEST(RenderCli, CullingChangesNoPixelOfAShippedLevel) {
    TempDir dir;
    // The first level (a fresh save), a second in, at the phone window's size.
    auto shot = [&](const std::string& name, bool culling) {
        std::vector<std::string> args{"--headless", "--frames", "61", "--size", "540x960", "--data-dir",
                                      dir / ("data-" + name), "--screenshot", "61:" + dir / (name + ".png"),
                                      "--render-stats", "--trace", dir / (name + ".jsonl")};
        if (!culling) args.push_back("--no-culling");
        RunResult r = RunTunnix(args);
        EXPECT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
        return Load(dir / (name + ".png"));
    };
    const Pixels culled = shot("culled", true), all = shot("all", false);
    ASSERT_EQ(culled.w, 540);
    ASSERT_EQ(all.w, 540);
    // Culling may only leave out what cannot be seen: at most a few pixels (rounding at a shadow
    // edge) of the 518,400 may differ by more than a shade (8 of 255).
    EXPECT_LE(DifferingPixels(culled, all, 8), 8u);
    const auto lines = RenderLines(ReadFile(dir / "all.jsonl"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["culled"], 0) << "--no-culling submits every renderer";
    EXPECT_GT(lines.back()["submitted"].get<int>(), 3) << "the level is drawn";
}

TEST(RenderCli, RenderStatsAreTracedOnceASecondOnlyWhenAskedHeadless) {
    TempDir dir;
    // 130 frames at the game's 60 frames a second: lines at the ends of seconds one and two.
    RunResult r = RunTunnix({"--headless", "--frames", "130", "--size", "90x160", "--data-dir", dir / "d",
                             "--render-stats", "--trace", "-"});
    ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    const auto lines = RenderLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out.substr(0, 2000);
    EXPECT_EQ(lines[0]["frame"], 60);
    EXPECT_EQ(lines[1]["frame"], 120);
    for (const auto& l : lines) {
        for (const char* key : {"drawCalls", "submitted", "culled", "shadowCasters", "triangles"})
            EXPECT_TRUE(l.contains(key) && l[key].is_number_integer()) << key << " in " << l.dump();
        EXPECT_GT(l["drawCalls"].get<int>(), 0);
        EXPECT_GT(l["triangles"].get<int>(), 0);
        EXPECT_GT(l["ms"].get<double>(), 0.0);
    }
    RunResult quiet = RunTunnix({"--headless", "--frames", "130", "--data-dir", dir / "d", "--trace", "-"});
    ASSERT_EQ(quiet.code, Code(ExitCode::Ok)) << quiet.err;
    EXPECT_TRUE(RenderLines(quiet.out).empty()) << "headless runs draw nothing and trace no render lines by default";
}

TEST(RenderCli, MultisamplingIsTheOptionsOrTheSettingsAndEveryRenderLineSaysWhich) {
    TempDir dir;
    std::filesystem::copy(TUNNIX_SOURCE_DIR "/content", dir / "content", std::filesystem::copy_options::recursive);
    {
        std::ofstream settings(dir / "content/settings/GameSettings.json");
        settings << R"({"type": "GameSettings", "tutoOnStartScreen": "TapSlide", "msaa": 2})";
    }
    const std::string shipped = TUNNIX_SOURCE_DIR "/content", own = dir / "content";
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> options;
        int msaa;
    } cases[] = {
        // The headless context is Mesa's software rasteriser (these machines have no GPU), where
        // the automatic choice draws without multisampling.
        {"automatic on a software rasteriser", shipped, {}, 0},
        {"the option", shipped, {"--msaa", "4"}, 4},
        {"the game's setting", own, {}, 2},
        {"the option over the setting", own, {"--msaa", "0"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "60",   "--size",  "90x160", "--data-dir",
                                      dir / "d",    "--content", c.content, "--render-stats", "--trace", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RunResult r = RunTunnix(args);
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        const auto lines = RenderLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0]["msaa"], c.msaa) << c.what;
    }
    RunResult bad = RunTunnix({"--headless", "--msaa", "3"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("option --msaa: \"3\" is not 0, 2 or 4"), std::string::npos) << bad.err;
}
