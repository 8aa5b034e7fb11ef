// The whole loop of a level, headless through the touch path: start, the debug console's Win or
// Lose, the end screen's reward, the claim, the fade, the reset and the next level, saved.

#include "RunTunnix.h"

#include "core/SaveContainer.h"

#include <gtest/gtest.h>

namespace {

// Pixels at 1080 x 1920, origin bottom-left.
constexpr const char* kConcealed = "60 1860";   // the debug console's hidden button, top left
// This point also lies inside the claim button's rectangle that the last test checks, (340, 300)
// to (740, 500). Close and claim are told apart by when they are tapped, not by where.
constexpr const char* kClose = "540 440";       // the console's Close
constexpr const char* kWin = "320 260";
constexpr const char* kLose = "760 260";
constexpr const char* kStart = "540 1100";      // anywhere on the start screen
constexpr const char* kClaim = "540 400";       // the end screen's claim button

// Builds an input script as text, with `frame` as the cursor: each tap is written at the cursor
// and moves it on, so events stay in frame order. Play also sizes the run from the cursor's final
// value.
struct Loop {
    std::string script;
    int frame = 10;
    void Tap(const char* where, int gap = 3) {
        // The finger goes down on `frame` and up on the next one, so a gap must be at least 2 to
        // keep the next press off the frame of this release. The default of 3 leaves one idle
        // frame between taps.
        script += std::to_string(frame) + " down 0 " + where + "\n" + std::to_string(frame + 1) + " up 0 " + where + "\n";
        frame += gap;
    }
    /// Start, end through the debug console (opened the first time), claim the reward.
    void PlayLevel(bool win, bool firstTime, const char* claimAt = kClaim) {
        // From frame 10 with firstTime set: start at 10, the hidden button at 30, 33 and so on to
        // 60, Win or Lose at 63, Close at 73, the claim at 103, and the cursor ends at 303. Pass
        // firstTime only for the first level of a script; later levels tap the hidden button once.
        Tap(kStart, 20);
        for (int i = 0; i < (firstTime ? 11 : 1); ++i) Tap(kConcealed);
        Tap(win ? kWin : kLose, 10);
        Tap(kClose, 30);
        Tap(claimAt, 200);  // the collection takes about 2.6 s
    }
};

struct LoopRun {
    RunResult result;
    std::vector<nlohmann::json> trace;
    // The pointers lead into `trace`, so they hold only while this LoopRun lives and its trace is
    // not changed.
    std::vector<const nlohmann::json*> Kind(std::string_view kind) const {
        std::vector<const nlohmann::json*> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(&l);
        return out;
    }
    // Reads "name" from every line of the kind, so use it only for kinds whose lines all carry
    // one; a const json object must not be indexed with a key it lacks.
    std::vector<const nlohmann::json*> Named(std::string_view kind, std::string_view name) const {
        std::vector<const nlohmann::json*> out;
        for (const auto* l : Kind(kind))
            if ((*l)["name"] == name) out.push_back(l);
        return out;
    }
};

// Runs the script against the data folder dir/data, where callers then look for the save. The exit
// code is not checked here, so each test asserts it before trusting the trace.
LoopRun Play(const TempDir& dir, const Loop& loop) {
    dir.Write("input.txt", loop.script);
    LoopRun r;
    // Ten frames past the cursor: a script of one first level ends at 303 and runs for 313 frames.
    r.result = RunTunnix({"--headless", "--frames", std::to_string(loop.frame + 10), "--seed", "11", "--data-dir",
                          dir / "data", "--input", dir / "input.txt", "--trace", "-"});
    r.trace = ParseTrace(r.result.out);
    return r;
}

}  // namespace

TEST(LevelLoop, AWonLevelPaysItsRewardResetsBehindTheFadeAndTheNextLevelIsSaved) {
    TempDir dir;
    Loop loop;
    loop.PlayLevel(true, true);
    LoopRun r = Play(dir, loop);
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;

    auto rewards = r.Named("coins", "reward");
    ASSERT_EQ(rewards.size(), 1u);
    // The amount is held only to a range; the collect and the save are then compared with the
    // traced value itself.
    const int64_t amount = (*rewards[0])["amount"];
    EXPECT_GE(amount, 30);
    EXPECT_LE(amount, 98);
    EXPECT_EQ((*rewards[0])["victory"], true);
    auto collects = r.Named("coins", "collect");
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ((*collects[0])["before"], 0);
    EXPECT_EQ((*collects[0])["after"], amount);

    auto resets = r.Named("hub", "OnGameReset");
    ASSERT_EQ(resets.size(), 1u);
    const long collectFrame = (*collects[0])["frame"], resetFrame = (*resets[0])["frame"];
    // 120 frames are 2 s at 60 frames a second; 116 to 124 pass.
    EXPECT_NEAR(double(resetFrame - collectFrame), 120.0, 4.0) << "flight starter, 0.5 s, then the 0.5 s fade";
    std::vector<std::string> levels;
    for (const auto* l : r.Kind("level")) levels.push_back((*l)["name"]);
    EXPECT_EQ(levels, (std::vector<std::string>{"First Slide", "Round the Corner"}));
    std::vector<std::string> afterReset;
    // Only the changes made on the reset's own frame count. Their order is compared too, with +
    // for shown and - for hidden: the end screen must go before the start screen and the HUD come.
    for (const auto* l : r.Kind("screen"))
        if ((*l)["frame"] == resetFrame && l->contains("shown"))
            afterReset.push_back((*l)["name"].get<std::string>() + ((*l)["shown"] ? "+" : "-"));
    EXPECT_EQ(afterReset, (std::vector<std::string>{"EndScreen-", "StartScreen+", "HUDHigh+"}));

    const Vorrel::SaveContainer saved = SavedRecord(dir / "data");
    EXPECT_EQ(saved.progression.level, 2);
    EXPECT_EQ(saved.progression.coins, amount);
}

TEST(LevelLoop, ALostLevelIsRebuiltAndStillPays) {
    TempDir dir;
    Loop loop;
    loop.PlayLevel(false, true);
    // The same run goes on, so the console needs no second round of eleven taps.
    loop.PlayLevel(true, false);
    LoopRun r = Play(dir, loop);
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
    std::vector<std::string> levels, ends;
    for (const auto* l : r.Kind("level")) levels.push_back((*l)["name"]);
    for (const auto* l : r.Named("hub", "OnGameEnd")) ends.push_back((*l)["victory"] ? "won" : "lost");
    EXPECT_EQ(ends, (std::vector<std::string>{"lost", "won"}));
    EXPECT_EQ(levels, (std::vector<std::string>{"First Slide", "First Slide", "Round the Corner"})) << "a defeat keeps the level";
    // The defeat's reward counts as well as the win's. The run starts without a save, so the saved
    // coins must equal this sum.
    int64_t total = 0;
    for (const auto* l : r.Named("coins", "reward")) total += (*l)["amount"].get<int64_t>();
    EXPECT_EQ(r.Named("coins", "collect").size(), 2u);
    const Vorrel::SaveContainer saved = SavedRecord(dir / "data");
    EXPECT_EQ(saved.progression.level, 2);
    EXPECT_EQ(saved.progression.coins, total);
}

TEST(LevelLoop, WithSoundAndVibrationOffNoSoundOrHapticIsTraced) {
    // The run with both settings on is the control: it proves that this script does make a sound,
    // so silence in the other run means something. Haptics are checked only in the run with them
    // off.
    for (bool on : {true, false}) {
        TempDir dir;
        Vorrel::SaveContainer record;
        record.settings.isSoundsOn = on;
        record.settings.isVibrationsOn = on;
        WriteSave(dir, record);
        Loop loop;
        loop.PlayLevel(true, true);
        LoopRun r = Play(dir, loop);
        ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
        // Without this, a script that missed its buttons would also leave no sound or haptic and
        // pass.
        ASSERT_EQ(r.Named("coins", "collect").size(), 1u) << "the loop ran";
        if (on) {
            EXPECT_FALSE(r.Kind("sound").empty()) << "the claim button's click is heard";
        } else {
            EXPECT_TRUE(r.Kind("sound").empty());
            EXPECT_TRUE(r.Kind("haptic").empty());
        }
    }
}

TEST(LevelLoop, TheClaimButtonCoversTheBottomCentreRectangle) {
    // Tests of later work tap (540, 400); the button covers at least (340, 300)..(740, 500).
    for (const char* corner : {"341 301", "739 301", "341 499", "739 499"}) {
        TempDir dir;
        Loop loop;
        loop.PlayLevel(true, true, corner);
        LoopRun r = Play(dir, loop);
        ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
        EXPECT_EQ(r.Named("coins", "collect").size(), 1u) << corner;
    }
}
