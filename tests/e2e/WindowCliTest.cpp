// Without a display, the windowed game refuses in one line that points at --headless.

#include "RunTunnix.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(WindowCli, NoDisplayIsOneLineSuggestingHeadlessAndExit1) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    RunResult r = RunTunnix({"--frames", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("tunnix: cannot open a window", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("use --headless"), std::string::npos) << r.err;
}
