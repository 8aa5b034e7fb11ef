// The demo levels played headless through the real game: the saved level number picks the level
// from the shipped catalogue, an input script plays it, the trace tells what happened.

#include "RunTunnix.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

namespace {

// Each test plays one prefab in a separate run of the program and judges it by the trace.
// PlayLevel stores the prefab's level number in a save, writes the input script, runs the given
// number of frames and returns the exit result with the parsed trace lines. Names, First and Ends
// then pick records out of that trace in the order they were written, so a comparison with a whole
// list also catches extra, missing or reordered events. Tests check the exit code before they
// trust the trace.
struct Play {
    RunResult run;
    std::vector<nlohmann::json> trace;
    // Without a field the record's "name" is taken. The chosen value must be a string, as get
    // throws on another type, but lines of other kinds are skipped before it is read.
    std::vector<std::string> Names(const char* kind, const char* field = nullptr) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(field ? l[field].get<std::string>() : l["name"].get<std::string>());
        return out;
    }
    // The pointer leads into trace, so it is valid while this Play lives and its trace is not
    // changed. It is null when nothing matches, so callers assert it before reading coordinates.
    const nlohmann::json* First(const char* kind, const char* name) const {
        for (const auto& l : trace)
            if (l["kind"] == kind && l["name"] == name) return &l;
        return nullptr;
    }
};

Play PlayLevel(const std::string& prefab, const std::string& script, int frames) {
    TempDir dir;
    const int level = ShippedLevelNumber(prefab);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so works
    // only in void functions. The run goes on after a failure here.
    EXPECT_GT(level, 0) << prefab << " is not in the catalogue";
    Vorrel::SaveContainer record;
    record.progression.level = level;
    WriteSave(dir, record);
    dir.Write("input.txt", script);
    Play p;
    p.run = RunTunnix({"--headless", "--frames", std::to_string(frames), "--data-dir", dir / "data", "--input",
                       dir / "input.txt", "--trace", dir / "trace.jsonl"});
    // Read into memory while dir still exists, since the returned Play outlives the folder.
    p.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return p;
}

}  // namespace

TEST(DemoLevels, KeysSwitchTheCamerasInTheOrderPressed) {
    // Five presses give four switches, as 9 changes nothing. With the opening view that makes five
    // camera records, and the last key at frame 50 leaves ten frames for its switch to be traced.
    Play p = PlayLevel("prefabs/DemoCameras.json", "10 key 2\n20 key 3\n30 key 9\n40 key 1\n50 key 2\n", 60);
    ASSERT_EQ(p.run.code, Code(ExitCode::Ok)) << p.run.err;
    EXPECT_EQ(p.Names("level"), (std::vector<std::string>{"Demo Cameras"}));
    EXPECT_EQ(p.Names("camera", "object"),
              (std::vector<std::string>{"Cam Behind", "Cam Side", "Cam Top", "Cam Behind", "Cam Side"}))
        << "the level's own view first; 9 is not a camera key";
}

namespace {

/// Starts the game with a tap on the start screen, then puts a finger down at `from` on frame
/// 30 and slides it to `to` over `slide` frames; the finger stays down until frame `until`.
std::string StartThenDrag(glm::ivec2 from, glm::ivec2 to, int slide, int until) {
    std::string s = "20 down 0 540 960\n21 up 0 540 960\n30 down 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n";
    for (int i = 1; i <= slide; ++i) {
        // Multiplies before dividing, so integer rounding does not build up and the last step
        // lands exactly on `to`. From y 700 to 800 in 5 frames gives 720, 740, 760, 780, 800.
        const glm::ivec2 p = from + (to - from) * i / slide;
        s += std::to_string(30 + i) + " move 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    // `until` should be later than 30 + slide, or the lift would come before the last move.
    return s + std::to_string(until) + " up 0 " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
}

// One entry for each OnGameEnd, so a comparison with {true} demands a win and also that the game
// ended exactly once.
std::vector<bool> Ends(const Play& p) {
    std::vector<bool> out;
    for (const auto& l : p.trace)
        if (l["kind"] == "hub" && l["name"] == "OnGameEnd") out.push_back(l["victory"].get<bool>());
    return out;
}

}  // namespace

TEST(DemoLevels, TheWalkLevelIsWonByHoldingADragTowardsTheFinish) {
    // The lift is scripted at 600, the length of the run, so the drag is held to the end. Larger y
    // is further up the screen.
    Play p = PlayLevel("prefabs/DemoWalk.json", StartThenDrag({540, 700}, {540, 800}, 5, 600), 600);
    ASSERT_EQ(p.run.code, Code(ExitCode::Ok)) << p.run.err;
    EXPECT_EQ(Ends(p), (std::vector<bool>{true}));
    EXPECT_EQ(p.Names("player"), (std::vector<std::string>{"complete"}));
    const nlohmann::json* done = p.First("player", "complete");
    ASSERT_TRUE(done);
    EXPECT_NEAR((*done)["x"].get<double>(), 0.0, 0.05) << "straight up the screen is straight along +z";
    EXPECT_GT((*done)["z"].get<double>(), 10.0);
    EXPECT_TRUE(p.Names("log").empty()) << p.run.err;
}

TEST(DemoLevels, TheWalkLevelIsLostBySteeringIntoTheEnemyWall) {
    Play p = PlayLevel("prefabs/DemoWalk.json", StartThenDrag({540, 700}, {640, 700}, 5, 400), 400);
    ASSERT_EQ(p.run.code, Code(ExitCode::Ok)) << p.run.err;
    EXPECT_EQ(Ends(p), (std::vector<bool>{false}));
    const nlohmann::json* lost = p.First("player", "defeat");
    ASSERT_TRUE(lost);
    EXPECT_GT((*lost)["x"].get<double>(), 5.0) << "at the wall on the right";
}

TEST(DemoLevels, TheRunnerArrivesOnTheCentreLineWithoutInputAndRightOfItAfterADrag) {
    // 80 units at 10 a second take 8 seconds, which is 480 frames at 60 a second. Counted from the
    // tap at frame 20 that is about frame 500, leaving some 60 frames to spare.
    Play straight = PlayLevel("prefabs/DemoRunner.json", "20 down 0 540 960\n21 up 0 540 960\n", 560);
    ASSERT_EQ(straight.run.code, Code(ExitCode::Ok)) << straight.run.err;
    const nlohmann::json* at = straight.First("player", "arrived");
    ASSERT_TRUE(at) << "the goal is 80 units ahead at 10 a second";
    EXPECT_NEAR((*at)["x"].get<double>(), 0.0, 1e-3);
    EXPECT_EQ(Ends(straight), (std::vector<bool>{true}));
    // Kept in a variable because Names returns a new vector on each call, and the begin and end
    // given to std::find must belong to the same one.
    const auto haptics = straight.Names("haptic");
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), "Success"), haptics.end()) << "the arrival buzzes";

    // The finger moves 30 pixels a frame, reaches x 900 at frame 50 and lifts at 60, long before
    // the goal. The sideways shift therefore has to last without a finger down.
    Play swerved = PlayLevel("prefabs/DemoRunner.json", StartThenDrag({300, 800}, {900, 800}, 20, 60), 560);
    ASSERT_EQ(swerved.run.code, Code(ExitCode::Ok)) << swerved.run.err;
    const nlohmann::json* right = swerved.First("player", "arrived");
    ASSERT_TRUE(right);
    EXPECT_GT((*right)["x"].get<double>(), 1.0);
    EXPECT_EQ(Ends(swerved), (std::vector<bool>{true}));
}
