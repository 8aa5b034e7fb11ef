// The screens of the real game, run headless: start-up, the start control and the debug corner.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Pairs a run's exit code and output with its parsed trace. Both views below keep trace order and
// repeats, so a test can compare whole lists and catch a missing, extra or swapped record.
struct Played {
    RunResult result;
    std::vector<nlohmann::json> trace;
    /// Records of `kind` as "name" plus their distinguishing field.
    Strings Kind(const char* kind) const {
        Strings out;
        for (const auto& l : trace) {
            // The record is const here, and nlohmann::json leaves indexing a const object by an
            // absent key undefined, so every trace line must carry "kind". The optional fields
            // below are tested with contains first for the same reason.
            if (l["kind"] != kind) continue;
            std::string s = l["name"].get<std::string>();
            // Fields are appended in this fixed order, whatever their order in the record. Strings
            // go in bare and other values as JSON, so a name HUDLow with shown true becomes
            // "HUDLow shown=true".
            for (const char* key : {"shown", "display", "timer", "status"})
                if (l.contains(key)) s += std::string(" ") + key + "=" + (l[key].is_string() ? l[key].get<std::string>() : l[key].dump());
            out.push_back(s);
        }
        return out;
    }
    /// Screen, hub and analytics records in trace order.
    Strings Flow() const {
        Strings out;
        for (const auto& l : trace) {
            const std::string kind = l["kind"];
            // Other kinds are dropped, so an exact comparison of the flow does not depend on what
            // else the run traces in between.
            if (kind != "screen" && kind != "hub" && kind != "analytics") continue;
            std::string s = kind + " " + l["name"].get<std::string>();
            if (l.contains("shown")) s += l["shown"].get<bool>() ? " shown" : " hidden";
            if (l.contains("status")) s += " " + l["status"].get<std::string>();
            if (l.contains("display")) s += " display=" + l["display"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
};

// The save, the input script and the trace all live in the caller's folder, so a test can still
// read data/Save.s after the run.
Played Play(const TempDir& dir, const std::string& input, int frames) {
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data-dir", dir / "data",
                                     "--trace", dir / "trace.jsonl"};
    if (!input.empty()) {
        dir.Write("in.txt", input);
        args.insert(args.end(), {"--input", dir / "in.txt"});
    }
    Played r;
    r.result = RunTunnix(args);
    // Parsed before the caller looks at the exit code: a malformed trace line throws here, ahead
    // of any ASSERT on the result.
    r.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return r;
}

// A tap takes two frames: Tap(20, 540, 960) gives "20 down 0 540 960" and "21 up 0 540 960". Taps
// that must not overlap therefore start at least two frames apart.
std::string Tap(int frame, int x, int y) {
    return std::to_string(frame) + " down 0 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " up 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

TEST(ScreensFlow, BootShowsHUDLowStartScreenAndHUDHighInOrderAndLogsNothing) {
    TempDir dir;
    Played r = Play(dir, "", 10);
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
    EXPECT_EQ(r.Kind("screen"), (Strings{"HUDLow shown=true", "StartScreen shown=true", "HUDHigh shown=true",
                                         "HUDHigh display=Bar"}));
    EXPECT_TRUE(r.Kind("log").empty()) << r.result.err;
}

TEST(ScreensFlow, ATapAtTheCentreStartsTheGameOnceAndSwitchesTheScreens) {
    TempDir dir;
    Played r = Play(dir, Tap(20, 540, 960) + Tap(40, 540, 960), 60);
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
    Strings flow = r.Flow();
    auto start = std::find(flow.begin(), flow.end(), "hub OnGameStart");
    ASSERT_NE(start, flow.end());
    // The comparison runs from the first OnGameStart to the end of the flow, so a second start
    // caused by the tap at frame 40 would appear as extra entries and fail it.
    EXPECT_EQ(Strings(start, flow.end()),
              (Strings{"hub OnGameStart", "screen HUDHigh display=Bar", "screen StartScreen hidden",
                       "screen HUDLow hidden", "analytics Level1 Start"}))
        << "the second tap lands on the level, not on a start control";
    EXPECT_TRUE(r.Kind("log").empty()) << r.result.err;
}

TEST(ScreensFlow, ElevenTapsOnTheDebugCornerOpenTheConsoleAndDoNotStartTheGame) {
    TempDir dir;
    std::string input;
    // The presses fall on frames 10, 12, up to 30, each released one frame later, so the last
    // release at 31 comes before the console tap at 40.
    for (int i = 0; i < 11; ++i) input += Tap(10 + 2 * i, 30, 1890);
    input += Tap(40, 320, 1140);  // the open console's "Level +"
    Played r = Play(dir, input, 50);
    ASSERT_EQ(r.result.code, Code(ExitCode::Ok)) << r.result.err;
    const Strings flow = r.Flow();
    EXPECT_EQ(std::count(flow.begin(), flow.end(), "hub OnGameStart"), 0);
    EXPECT_NE(ReadFile(dir / "data/Save.s").find("<level>2</level>"), std::string::npos)
        << "the console is open and on top: its button took the tap";
}
