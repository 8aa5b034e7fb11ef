// tunnix --solve: the verdict line and exit codes, and the input script of --emit-input, which
// played headless wins the first level with every bubble popped.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

const std::string kLevels = std::string(TUNNIX_SOURCE_DIR) + "/content/levels/";

}  // namespace

TEST(SolveCli, TheFirstLevelsEmittedInputWinsItHeadlessWithEveryBubblePopped) {
    TempDir dir;
    RunResult solved = RunTunnix({"--solve", kLevels + "01.maze", "--emit-input", dir / "win.txt"});
    // Fatal, because the rest parses this run's output and plays the script it wrote.
    ASSERT_EQ(solved.code, Code(ExitCode::Ok)) << solved.err;
    const nlohmann::json verdict = nlohmann::json::parse(solved.out);
    EXPECT_EQ(verdict["solvable"], true);
    const int swipes = verdict["swipes"].get<int>();
    // The length fits one character per swipe with one separator between neighbours: 3 swipes give
    // 5 characters.
    EXPECT_EQ(verdict["path"].get<std::string>().size(), size_t(swipes * 2 - 1));

    // No level is named here. The run relies on the fresh data folder to start on the first level,
    // the one the script was solved for.
    RunResult run = RunTunnix({"--headless", "--frames", "900", "--data-dir", dir / "data", "--input", dir / "win.txt",
                               "--trace", dir / "trace.jsonl"});
    ASSERT_EQ(run.code, Code(ExitCode::Ok)) << run.err;
    int slides = 0, pops = 0, ends = 0;
    nlohmann::json lastPop, end;
    for (const nlohmann::json& l : ParseTrace(ReadFile(dir / "trace.jsonl"))) {
        if (l["kind"] == "maze" && l["name"] == "slide") ++slides;
        // Each pop overwrites the previous one, so after the loop lastPop holds the final counts.
        if (l["kind"] == "maze" && l["name"] == "pop") ++pops, lastPop = l;
        if (l["kind"] == "hub" && l["name"] == "OnGameEnd") ++ends, end = l;
    }
    EXPECT_EQ(slides, swipes) << "every emitted swipe slides, none is swallowed by a slide still running";
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(end["victory"], true);
    // Without this check a run with no pops would pass the next line: both lookups in an empty
    // record give null, and null equals null.
    ASSERT_GT(pops, 0);
    EXPECT_EQ(lastPop["popped"], lastPop["total"]);
}

TEST(SolveCli, ExitCodesTellSolvableUnsolvableAndBrokenLevels) {
    TempDir dir;
    dir.Write("shut.maze", "speed: 10\ngradientStep: 4\n\n#####\n##.A#\n##G##\n#o.o#\n##:##\n##S##\n#####\n");
    RunResult shut = RunTunnix({"--solve", dir / "shut.maze"});
    EXPECT_EQ(shut.code, Code(ExitCode::Unwinnable)) << shut.err;
    // The whole output is compared as text, so key order and the closing newline count too. All
    // six states are reported as traps.
    EXPECT_EQ(shut.out, "{\"solvable\":false,\"states\":6,\"traps\":6}\n");

    dir.Write("broken.maze", "speed: 10\ngradientStep: 4\n\n#####\n#S.X#\n#####\n");
    RunResult broken = RunTunnix({"--solve", dir / "broken.maze"});
    EXPECT_EQ(broken.code, Code(ExitCode::ContentError));
    EXPECT_NE(broken.err.find(dir / "broken.maze" + std::string(":5:")), std::string::npos) << broken.err;
    EXPECT_TRUE(broken.out.empty());

    RunResult lone = RunTunnix({"--emit-input", dir / "x.txt"});
    EXPECT_EQ(lone.code, Code(ExitCode::BadUsage));
    EXPECT_NE(lone.err.find("--solve is missing"), std::string::npos) << lone.err;
}
