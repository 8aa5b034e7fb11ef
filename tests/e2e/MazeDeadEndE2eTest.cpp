// A dead end played headless through the real touch path on the first shipped level with traps,
// given with --level from a fresh data folder: a wrong turn rests where the solver says the level
// can no longer be won, the level is lost after a beat, the end screen's retry rebuilds it at its
// start, and the solver's path then wins it.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

const std::string kLevel = std::string(TUNNIX_SOURCE_DIR) + "/content/levels/10.maze";
constexpr const char* kCentre = "540 960";  // the start control takes a tap anywhere
constexpr const char* kClaim = "540 400";   // the end screen's button (RETRY after a defeat)

struct Script {
    std::string text;
    int frame = 10;
    void Tap(const char* where, int gap) {
        text += std::to_string(frame) + " down 0 " + where + "\n" + std::to_string(frame + 1) + " up 0 " + where + "\n";
        frame += gap;
    }
    // A finger down, a quick move of 200 pixels, up; each slide gets 45 frames.
    void Swipes(const std::string& dirs) {
        for (char d : dirs) {
            if (d == ' ') continue;
            const int dx = d == 'L' ? -200 : d == 'R' ? 200 : 0, dy = d == 'D' ? -200 : d == 'U' ? 200 : 0;
            const std::string to = std::to_string(540 + dx) + " " + std::to_string(1000 + dy);
            text += std::to_string(frame) + " down 0 540 1000\n" + std::to_string(frame + 1) + " move 0 " + to + "\n" +
                    std::to_string(frame + 2) + " up 0 " + to + "\n";
            frame += 45;
        }
    }
};

std::vector<const nlohmann::json*> Named(const std::vector<nlohmann::json>& trace, const char* kind, const char* name) {
    std::vector<const nlohmann::json*> out;
    for (const nlohmann::json& l : trace)
        if (l["kind"] == kind && l["name"] == name) out.push_back(&l);
    return out;
}

}  // namespace

TEST(MazeDeadEndE2e, AWrongTurnLosesTheLevelRetryRebuildsItAndTheSolversPathThenWins) {
    const RunResult solved = RunTunnix({"--solve", kLevel});
    ASSERT_EQ(solved.code, Code(ExitCode::Ok)) << solved.err;
    const nlohmann::json verdict = nlohmann::json::parse(solved.out);
    ASSERT_GT(verdict["traps"].get<int>(), 0);
    const std::string path = verdict["path"];
    // A wrong turn: right where the solver goes down, and on until the avatar rests at the foot
    // of the right-hand column, with no way back in line with the gate (one of the level's traps).
    const std::string wrongTurn = "URDLURDRD";
    ASSERT_NE(path.substr(0, 3), "U R") << "the wrong turn leaves the solver's path";

    Script s;
    s.Tap(kCentre, 50);
    s.Swipes(wrongTurn);
    s.frame += 100;           // the beat and the end screen
    s.Tap(kClaim, 250);       // RETRY: the reward flies, the fade, the level is rebuilt
    s.Tap(kCentre, 50);
    s.Swipes(path);
    TempDir dir;
    dir.Write("input.txt", s.text);
    const RunResult run = RunTunnix({"--headless", "--frames", std::to_string(s.frame + 200), "--seed", "3", "--level",
                                     kLevel, "--data-dir", dir / "data", "--input", dir / "input.txt", "--trace", "-"});
    ASSERT_EQ(run.code, Code(ExitCode::Ok)) << run.err;
    const std::vector<nlohmann::json> trace = ParseTrace(run.out);

    const auto stuck = Named(trace, "maze", "stuck");
    ASSERT_EQ(stuck.size(), 1u);
    EXPECT_EQ((*stuck[0])["cell"], nlohmann::json::array({4, 6}));
    const auto ends = Named(trace, "hub", "OnGameEnd");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ((*ends[0])["victory"], false);
    EXPECT_EQ((*ends[1])["victory"], true);
    const long restFrame = (*stuck[0])["frame"], lostFrame = (*ends[0])["frame"];
    EXPECT_NEAR(double(lostFrame - restFrame), 36.0, 1.0) << "0.6 s at 60 frames a second";
    const auto haptics = Named(trace, "haptic", "Failure");
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ((*haptics[0])["frame"], restFrame) << "the player feels the dead end as the avatar stops";
    EXPECT_EQ(Named(trace, "maze", "slide").size(), wrongTurn.size() + (path.size() + 1) / 2);

    bool endScreenShown = false;
    for (const nlohmann::json& l : trace)
        if (l["kind"] == "screen" && l["name"] == "EndScreen" && l.value("shown", false) && l["frame"] >= lostFrame)
            endScreenShown = true;
    EXPECT_TRUE(endScreenShown);
    const auto rewards = Named(trace, "coins", "reward");
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ((*rewards[0])["victory"], false);
    // RETRY builds the same level again, and the retry starts from S.
    const auto levels = Named(trace, "level", "First Trap");
    ASSERT_EQ(levels.size(), 2u);
    const auto resets = Named(trace, "hub", "OnGameReset");
    ASSERT_GE(resets.size(), 1u);
    EXPECT_EQ((*resets[0])["victory"], false);
    EXPECT_EQ((*levels[1])["frame"], (*resets[0])["frame"]);
    const nlohmann::json* firstRetrySlide = nullptr;
    for (const auto* l : Named(trace, "maze", "slide"))
        if ((*l)["frame"] > (*levels[1])["frame"]) {
            firstRetrySlide = l;
            break;
        }
    ASSERT_NE(firstRetrySlide, nullptr);
    const auto slides = Named(trace, "maze", "slide");
    EXPECT_EQ((*firstRetrySlide)["to"], (*slides[0])["to"]) << "the retry's first slide leaves from S again";
}
