// The first maze level played headless through the real touch path: the start tap at the centre
// of the screen, the solver's swipes made off-centre, every bubble popped, victory, and the next
// level saved.

#include "RunTunnix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Played {
    RunResult run;
    std::vector<nlohmann::json> trace;
    std::vector<nlohmann::json> Named(const std::string& kind, const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& l : trace)
            if (l["kind"] == kind && l["name"] == name) out.push_back(l);
        return out;
    }
};

// A swipe: a finger down, a quick move of 200 pixels, up; slides get 45 frames each.
std::string Script(const std::vector<std::string>& swipes) {
    std::string s = "# the start control: a tap at the centre of 1080x1920\n10 down 0 540 960\n11 up 0 540 960\n";
    int frame = 60;
    for (const std::string& w : swipes) {
        const int dx = w == "left" ? -200 : w == "right" ? 200 : 0;
        const int dy = w == "down" ? -200 : w == "up" ? 200 : 0;
        s += std::to_string(frame) + " down 0 540 1000\n";
        s += std::to_string(frame + 1) + " move 0 " + std::to_string(540 + dx) + " " + std::to_string(1000 + dy) + "\n";
        s += std::to_string(frame + 2) + " up 0 " + std::to_string(540 + dx) + " " + std::to_string(1000 + dy) + "\n";
        frame += 45;
    }
    return s;
}

Played Play(TempDir& dir, const std::vector<std::string>& swipes) {
    dir.Write("input.txt", Script(swipes));
    Played p;
    p.run = RunTunnix({"--headless", "--frames", std::to_string(180 + 45 * swipes.size()), "--data-dir", dir / "data",
                       "--input", dir / "input.txt", "--trace", dir / "trace.jsonl"});
    p.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return p;
}

const std::string kFirstLevel = std::string(TUNNIX_SOURCE_DIR) + "/content/levels/01.maze";

// The solver's fewest swipes for the first level, as words.
std::vector<std::string> SolvedSwipes() {
    const RunResult solved = RunTunnix({"--solve", kFirstLevel});
    EXPECT_EQ(solved.code, Code(ExitCode::Ok)) << solved.err;
    std::vector<std::string> swipes;
    for (char c : nlohmann::json::parse(solved.out)["path"].get<std::string>())
        if (c != ' ') swipes.push_back(c == 'U' ? "up" : c == 'D' ? "down" : c == 'L' ? "left" : "right");
    return swipes;
}

// The bubbles of a level file: its 'o' and 'b' cells, below the header.
int Bubbles(const std::string& file) {
    const std::string text = ReadFile(file);
    const std::string grid = text.substr(text.find("\n\n"));
    return int(std::count(grid.begin(), grid.end(), 'o') + std::count(grid.begin(), grid.end(), 'b'));
}

}  // namespace

TEST(MazePlayE2e, TheFirstLevelIsWonFromTheStartTapWithEveryBubblePoppedAndTheNextLevelSaved) {
    TempDir dir;
    const std::vector<std::string> swipes = SolvedSwipes();
    ASSERT_FALSE(swipes.empty());
    const int bubbles = Bubbles(kFirstLevel);
    Played p = Play(dir, swipes);
    ASSERT_EQ(p.run.code, Code(ExitCode::Ok)) << p.run.err;
    ASSERT_EQ(p.Named("level", "First Slide").size(), 1u);
    ASSERT_EQ(p.Named("hub", "OnGameStart").size(), 1u);
    EXPECT_LE(p.Named("hub", "OnGameStart")[0]["frame"].get<int>(), 12) << "the tap at the centre starts the level";
    EXPECT_EQ(p.Named("maze", "slide").size(), swipes.size());
    const auto pops = p.Named("maze", "pop");
    ASSERT_EQ(pops.size(), size_t(bubbles));
    EXPECT_EQ(pops.back()["popped"], bubbles);
    EXPECT_EQ(pops.back()["total"], bubbles);
    ASSERT_EQ(p.Named("maze", "gate").size(), 1u);
    EXPECT_EQ(p.Named("maze", "gate")[0]["frame"], pops.back()["frame"]) << "the gate opens with the last pop";
    const auto ends = p.Named("hub", "OnGameEnd");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["victory"], true);
    EXPECT_EQ(p.Named("maze", "stop").back()["arrival"], true);
    EXPECT_EQ(p.Named("maze", "stop").back()["frame"], ends[0]["frame"]);
    // Entering the section and the finish glide the camera, on real time.
    const auto glides = p.Named("camera", "glide");
    ASSERT_GE(glides.size(), 4u);
    EXPECT_EQ(glides.back()["real"], true);
    EXPECT_EQ(glides.back()["seconds"], 2.0);
    const std::string save = ReadFile(dir / "data/Save.s");
    EXPECT_NE(save.find("<level>2</level>"), std::string::npos) << save;
}
