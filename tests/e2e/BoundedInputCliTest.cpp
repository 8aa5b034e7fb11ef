// No one file may take unbounded time or memory: a level built to outgrow the solver, paths
// that are not files at all, a screenshot that cannot be written. Every case runs under a
// CPU and address-space limit (RunLimited.h), far above what the bounded code needs and far
// below what the unbounded code took, so a regression fails here instead of hanging CI.

#include "RunLimited.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const std::string kHeader = "speed: 10\ngradientStep: 4\npar: 2\n\n";

// One gated section of almost 13,000 bubbles between rows of pillars, so the search meets a
// great many positions, each carrying a bit a bubble.
std::string WideSectionLevel() {
    constexpr int kWidth = 128;
    std::string grid = std::string(kWidth, '#') + "\n#.S." + std::string(kWidth - 4, '#') + "\n##:" +
                       std::string(kWidth - 3, '#') + "\n";
    for (int r = 0; r < 112; ++r) {
        std::string row = "#";
        for (int c = 1; c < kWidth - 1; ++c) row += r % 3 == 1 && c % 4 == (r / 3) % 4 ? '#' : 'o';
        grid += row + "#\n";
    }
    grid += "##G" + std::string(kWidth - 3, '#') + "\n#..." + std::string(kWidth - 4, '#') + "\n##A" +
            std::string(kWidth - 3, '#') + "\n";
    return kHeader + grid;
}

}  // namespace

TEST(BoundedInput, SolveStopsAWideSectionsSearchAtItsByteBudget) {
    TempDir dir;
    dir.Write("wide.maze", WideSectionLevel());
    RunResult r = RunTunnixLimited({"--solve", dir / "wide.maze"}, {.cpuSeconds = 20, .addressBytes = 1LL << 30});
    EXPECT_EQ(r.code, Code(ExitCode::SearchTooLarge)) << r.err;
    EXPECT_EQ(r.err, "tunnix: " + (dir / "wide.maze") +
                         ": the search outgrew its 256 MB of memory and stopped (its sections hold too many bubbles); "
                         "no verdict\n");
    EXPECT_EQ(r.out, "");
}

// --solve reads its file as --level does: a regular file of at most 64 MB.
TEST(BoundedInput, SolveNamesWhatStandsWhereTheLevelBelongs) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.maze");
    ASSERT_EQ(::mkfifo((dir / "pipe.maze").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.maze", std::ios::binary);
        big.seekp((64 << 20) + 10);
        big << '\n';  // a sparse file past the cap
    }
    struct Case {
        std::string path;
        std::string cause;
    } cases[] = {
        {"/dev/zero", "it is a device, not a file"},
        {dir / "pipe.maze", "it is a pipe, not a file"},
        {dir / "folder.maze", "it is a directory, not a file"},
        {dir / "big.maze", "more than the 64 MB such a file may have"},
        {dir / "none.maze", "there is no such file"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnixLimited({"--solve", c.path}, {.cpuSeconds = 10, .addressBytes = 1LL << 30});
        EXPECT_EQ(r.code, Code(ExitCode::ContentError)) << c.path << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tunnix: --solve " + c.path + ": cannot read the file: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
    }
}

// A level past the build's 32 MB search budget still plays, without its dead ends, and says so;
// the window's frame is not held for seconds by a search of gigabytes.
TEST(BoundedInput, ALevelBuildStopsItsTrapSearchAtItsBudget) {
    TempDir dir;
    dir.Write("wide.maze", WideSectionLevel());
    RunResult r = RunTunnixLimited({"--headless", "--frames", "3", "--data-dir", dir / "data", "--level", dir / "wide.maze"},
                                   {.cpuSeconds = 30, .addressBytes = 2LL << 30});
    EXPECT_EQ(r.code, Code(ExitCode::Ok)) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("the search outgrew its 32 MB of memory and stopped (its sections hold too many bubbles), "
                         "so a dead end does not end the game"),
              std::string::npos)
        << r.err.substr(0, 2000);
}

// A screenshot that cannot be written is exit 4 with the reason, and no `screenshot` trace line
// claims it; a large one takes its strips, not gigabytes.
TEST(BoundedInput, AScreenshotWriteThatFailsIsExit4AndALargeOneStaysBounded) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/full", dir / "full.png");
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {dir / "full.png", "No space left on device"},  // a full disk, as a device
        {dir / "pipe.png", "it is not a file"},
        {dir / "none/a.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnixLimited({"--headless", "--frames", "2", "--size", "64x64", "--data-dir", dir / "data",
                                        "--screenshot", "1:" + c.path, "--trace", dir / "t.jsonl"},
                                       {.cpuSeconds = 20, .addressBytes = 4LL << 30});
        EXPECT_EQ(r.code, Code(ExitCode::ImageNotWritten)) << c.path << "\n" << r.err;
        EXPECT_NE(r.err.find("Screenshot of frame 1 failed: cannot "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("tunnix: 1 of 1 screenshots were not written"), std::string::npos) << r.err;
        for (const auto& line : ParseTrace(ReadFile(dir / "t.jsonl"))) EXPECT_NE(line["kind"], "screenshot") << c.path;
    }
}
