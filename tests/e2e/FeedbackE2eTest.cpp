// What the player hears and feels, end to end: a maze level played through its input, every
// action answered by its sound (rising pops along a slide, the gate, the win, the count and the
// coins of the claim) and haptic, none of them with their switch off; and the same level won by
// the keyboard alone (arrow keys, Enter for the start and the claim).

#include "RunTunnix.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const std::string kLevel = std::string(TUNNIX_SOURCE_DIR) + "/content/levels/03.maze";
constexpr int kSlideFrames = 45;   // each swipe gets this long: every slide of the level has ended
constexpr int kFirstSwipe = 60;

struct Played {
    RunResult result;
    std::vector<nlohmann::json> trace;
    std::vector<nlohmann::json> Kind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }
    int Count(const std::string& kind, const std::string& name) const {
        int n = 0;
        for (const auto& l : trace) n += l["kind"] == kind && l["name"] == name;
        return n;
    }
    int Sounds(const std::string& effect) const {
        int n = 0;
        for (const auto& l : trace) n += l["kind"] == "sound" && l.value("effect", "") == effect;
        return n;
    }
};

/// The solver's swipes for the level: "U", "R", ...
std::vector<char> Path() {
    const RunResult solved = RunTunnix({"--solve", kLevel});
    EXPECT_EQ(solved.code, Code(ExitCode::Ok)) << solved.err;
    std::vector<char> path;
    for (char c : nlohmann::json::parse(solved.out)["path"].get<std::string>())
        if (c != ' ') path.push_back(c);
    return path;
}

/// The frame after the last swipe's slide, when the end screen's claim can be pressed.
int ClaimFrame(size_t swipes) { return kFirstSwipe + kSlideFrames * int(swipes) + 150; }

/// Touches: a tap on the start control, a drag a swipe, and Enter on the claim.
std::string TouchScript(const std::vector<char>& path) {
    std::string s = "10 down 0 540 960\n11 up 0 540 960\n";
    int frame = kFirstSwipe;
    for (char c : path) {
        const int dx = c == 'L' ? -200 : c == 'R' ? 200 : 0;
        const int dy = c == 'D' ? -200 : c == 'U' ? 200 : 0;
        const std::string to = std::to_string(540 + dx) + " " + std::to_string(1000 + dy);
        s += std::to_string(frame) + " down 0 540 1000\n" + std::to_string(frame + 1) + " move 0 " + to + "\n" +
             std::to_string(frame + 2) + " up 0 " + to + "\n";
        frame += kSlideFrames;
    }
    return s + std::to_string(ClaimFrame(path.size())) + " key Enter\n";
}

/// Keys only: Enter starts, an arrow a swipe, Enter claims.
std::string KeyScript(const std::vector<char>& path) {
    std::string s = "10 key Enter\n";
    int frame = kFirstSwipe;
    for (char c : path) {
        s += std::to_string(frame) + " key " + (c == 'L' ? "Left" : c == 'R' ? "Right" : c == 'U' ? "Up" : "Down") + "\n";
        frame += kSlideFrames;
    }
    return s + std::to_string(ClaimFrame(path.size())) + " key Enter\n";
}

Played Play(const std::string& script, size_t swipes, bool sound = true, bool vibration = true) {
    TempDir dir;
    Vorrel::SaveContainer record;
    record.settings.isSoundsOn = sound;
    record.settings.isVibrationsOn = vibration;
    WriteSave(dir, record);
    dir.Write("input.txt", script);
    Played r;
    r.result = RunTunnix({"--headless", "--level", kLevel, "--frames", std::to_string(ClaimFrame(swipes) + 150),
                          "--data-dir", dir / "data", "--input", dir / "input.txt", "--trace", dir / "trace.jsonl"});
    r.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return r;
}

}  // namespace

TEST(Feedback, EveryActionOfALevelSoundsAndIsFelt) {
    const std::vector<char> path = Path();
    ASSERT_FALSE(path.empty());
    const Played r = Play(TouchScript(path), path.size());
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
    ASSERT_EQ(r.Count("maze", "stop"), int(path.size()));
    ASSERT_EQ(r.Count("coins", "collect"), 1) << "the claim was pressed by Enter";

    // One Swipe a slide, one Pop a bubble, one Gate a gate, one Win.
    EXPECT_EQ(r.Sounds("Swipe"), r.Count("maze", "slide"));
    EXPECT_EQ(r.Sounds("Pop"), r.Count("maze", "pop"));
    EXPECT_GT(r.Sounds("Pop"), 0);
    EXPECT_EQ(r.Sounds("Gate"), r.Count("maze", "gate"));
    EXPECT_GT(r.Sounds("Gate"), 0);
    EXPECT_EQ(r.Sounds("Win"), 1);
    EXPECT_EQ(r.Sounds("Lose"), 0);
    EXPECT_EQ(r.Sounds("Wall"), int(path.size()) - 1) << "every stop but the arrival is at a wall";

    // Along one slide each pop is a semitone above the last (the drawn variation is narrower).
    double last = 0.0;
    int popsInSlide = 0, rises = 0;
    long winFrame = -1, claimFrame = -1;
    std::vector<long> ticks;
    int coinsAfterClaim = 0;
    for (const auto& l : r.Kind("sound")) {
        const std::string effect = l.value("effect", "");
        const double pitch = l["pitch"].get<double>();
        if (effect == "Swipe") popsInSlide = 0;
        if (effect == "Pop") {
            if (popsInSlide++ > 0) {
                EXPECT_GT(pitch / last, 1.02) << "frame " << l["frame"];
                ++rises;
            }
            last = pitch;
        }
        if (effect == "Win") winFrame = l["frame"];
        if (effect == "Button" && winFrame >= 0 && claimFrame < 0) claimFrame = l["frame"];
        if (effect == "CoinTick") {
            EXPECT_GE(claimFrame, 0) << "the count ticks during the claim";
            ticks.push_back(l["frame"]);
        }
        if (effect == "Coin") coinsAfterClaim += claimFrame >= 0;
    }
    EXPECT_GT(rises, 0) << "the level has a slide over two bubbles or more";
    EXPECT_GT(claimFrame, winFrame);
    ASSERT_GE(ticks.size(), 2u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 3) << "at most one tick per 50 ms";
    EXPECT_GT(coinsAfterClaim, 0);
    for (const auto& l : r.Kind("sound")) EXPECT_TRUE(l.contains("clip") && l.contains("pitch") && l.contains("effect"));

    // Haptics: pops through the burst throttle, a light impact a wall, a medium one a gate.
    EXPECT_GE(r.Count("haptic", "Selection"), 1);
    EXPECT_LE(r.Count("haptic", "Selection"), r.Sounds("Pop"));
    EXPECT_EQ(r.Count("haptic", "MediumImpact"), r.Sounds("Gate"));
    EXPECT_EQ(r.Count("haptic", "Success"), 1);
    EXPECT_EQ(r.Count("haptic", "Failure"), 0);
    EXPECT_GE(r.Count("haptic", "LightImpact"), r.Sounds("Wall") + 1) << "walls, then at least one coin";

    // The switches: each silences its own kind only.
    struct Case {
        bool sound, vibration;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        const Played off = Play(TouchScript(path), path.size(), c.sound, c.vibration);
        ASSERT_EQ(off.result.code, Code(ExitCode::Ok)) << off.result.err;
        EXPECT_EQ(off.Kind("sound").size() > 0, c.sound) << c.sound << c.vibration;
        EXPECT_EQ(off.Kind("haptic").size() > 0, c.vibration) << c.sound << c.vibration;
        EXPECT_EQ(off.Count("maze", "pop"), r.Count("maze", "pop")) << "the game plays the same";
    }
}

TEST(Feedback, AMazeIsWonByArrowKeysAlone) {
    const std::vector<char> path = Path();
    const Played keys = Play(KeyScript(path), path.size());
    ASSERT_EQ(keys.result.code, Code(ExitCode::Ok)) << keys.result.err;
    const Played touches = Play(TouchScript(path), path.size());
    // The keys go down the swipe path: the same slides, pops and stops as the drags, and a win.
    auto slides = [](const Played& r) {
        std::vector<nlohmann::json> out;
        for (const auto& l : r.Kind("maze")) out.push_back({l["name"], l.value("dir", ""), l.value("to", nlohmann::json())});
        return out;
    };
    EXPECT_EQ(slides(keys), slides(touches));
    EXPECT_EQ(keys.Count("maze", "stop"), int(path.size()));
    EXPECT_EQ(keys.Sounds("Win"), 1);
    EXPECT_EQ(keys.Count("coins", "collect"), 1) << "Enter claimed the reward";
    EXPECT_EQ(keys.Count("input", "down"), 0) << "no touch at all";
}

TEST(Feedback, TheStartScreenShowsTheTutorialOfTheLevelBeingPlayed) {
    struct Case {
        int level;
        const char* tutorial;  // the picture and caption
        const char* hint;      // the title's hint, English
    } cases[] = {
        {1, "TapSlide", "Pop every bubble!"},           // a maze: no entry of its own, the game settings'
        {31, "TapHold", "Reach the goal!"},             // the walk
        {32, "TapSwerve", "Dodge and reach the end!"},  // the runner
        {33, "TapHold", "Reach the goal!"},             // the camera demo
        {34, "TapHold", "Reach the goal!"},             // the board
    };
    for (const Case& c : cases) {
        TempDir dir;
        Vorrel::SaveContainer record;
        record.progression.level = c.level;
        WriteSave(dir, record);
        const RunResult r = RunTunnix({"--headless", "--frames", "5", "--data-dir", dir / "data", "--trace", "-"});
        ASSERT_EQ(r.code, 0) << r.err;
        int shown = 0;
        for (const auto& l : ParseTrace(r.out))
            if (l["kind"] == "text" && l.contains("tutorial")) {
                EXPECT_EQ(l["tutorial"], c.tutorial) << "level " << c.level;
                EXPECT_EQ(l["text"], c.hint) << "level " << c.level;
                ++shown;
            }
        EXPECT_EQ(shown, 1) << "level " << c.level;
    }
}
