// --screenshot: headless runs write the asked-for frames as PNG files at --size with no display,
// and say so when one cannot be written.

#include "RunTunnix.h"

#include <gtest/gtest.h>

TEST(ScreenshotCli, WritesEveryAskedFrameAtTheGivenSizeWithoutADisplay) {
    TempDir dir;
    // The child process inherits this environment. The change also stays in force for later tests
    // run in the same process.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunResult r = RunTunnix({"--headless", "--frames", "4", "--size", "120x200", "--screenshot", "2:" + dir / "a.png",
                             "--screenshot", "4:" + dir / "b.png", "--trace", dir / "trace.jsonl"});
    EXPECT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    EXPECT_EQ(PngSize(ReadFile(dir / "a.png")), std::make_pair(120, 200));
    EXPECT_EQ(PngSize(ReadFile(dir / "b.png")), std::make_pair(120, 200));
    int shots = 0;
    for (const auto& line : ParseTrace(ReadFile(dir / "trace.jsonl")))
        if (line["kind"] == "screenshot") {
            // Counted before the comparison, so the first record must be frame 2 and the second
            // frame 4. A third would be compared with 4 as well, and the total below would then
            // fail.
            ++shots;
            EXPECT_EQ(line["frame"], shots == 1 ? 2 : 4);
        }
    EXPECT_EQ(shots, 2);
}

TEST(ScreenshotCli, BadOrMissedScreenshotsAreErrors) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* firstLine;
    } cases[] = {
        {{"--screenshot", "x:a.png"}, 2, "tunnix: option --screenshot: \"x:a.png\" is not FRAME:FILE.png with FRAME 1 or more"},
        {{"--screenshot", "0:a.png"}, 2, "tunnix: option --screenshot: \"0:a.png\" is not FRAME:FILE.png with FRAME 1 or more"},
        {{"--screenshot", "3:a.jpg"}, 2, "tunnix: option --screenshot: \"a.jpg\" must name a .png file"},
        // The run ends before the frame comes: not a silent success.
        {{"--headless", "--frames", "2", "--screenshot", "5:" + dir / "late.png"}, 4,
         "tunnix: 1 of 1 screenshots were not written (run ended at frame 2, or see the log)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnix(c.args);
        EXPECT_EQ(r.code, c.code) << c.firstLine;
        // Only the first line is compared. With no newline, find gives npos and substr takes the
        // whole text, so empty error output compares as an empty string and fails.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
    }
    // The folder "none" is never made, so the file cannot be created. Frame 1 is within the run,
    // which makes this a failed write rather than a frame that never came, the case in the table
    // above.
    RunResult unwritable = RunTunnix({"--headless", "--frames", "1", "--screenshot", "1:" + dir / "none/x.png"});
    EXPECT_EQ(unwritable.code, Code(ExitCode::ImageNotWritten));
    EXPECT_NE(unwritable.err.find("none/x.png"), std::string::npos) << "the error names the file: " << unwritable.err;
}
