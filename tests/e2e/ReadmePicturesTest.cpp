// tools/make_screenshots.py, which takes the README's pictures, still finds its moments in the
// game as it is and writes every picture at the size asked for.

#include "RunTunnix.h"

#include <gtest/gtest.h>

TEST(ReadmePictures, TheToolTakesEveryShotFromTheRunningGame) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    const std::string cmd = "python3 " + ShellQuote(std::string(TUNNIX_SOURCE_DIR) + "/tools/make_screenshots.py") +
                            " --tunnix " + ShellQuote(TUNNIX_EXE) + " --out " + ShellQuote(dir / "shots") +
                            " --size 270x480 --sheet " + ShellQuote(dir / "sheet.png") +
                            " --sheet-sizes 1080x1920 --sheet-languages German >" + ShellQuote(dir / "out") + " 2>" +
                            ShellQuote(dir / "err");
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "out") << ReadFile(dir / "err");
    for (const char* shot : {"start", "play", "end", "level"}) {
        EXPECT_EQ(PngSize(ReadFile(dir / ("shots/" + std::string(shot) + ".png"))), std::make_pair(270, 480)) << shot;
        EXPECT_NE(ReadFile(dir / "out").find(std::string(shot) + ".png: "), std::string::npos) << shot;
    }
    // The contact sheet: four pictures of a sixth of 1080 x 1920 (180 x 320) in a row, with gaps.
    EXPECT_EQ(PngSize(ReadFile(dir / "sheet.png")), std::make_pair(4 * 180 + 3 * 6 + 2 * 24, 320 + 2 * 24));
    EXPECT_NE(ReadFile(dir / "out").find("start.png: levels/01.maze frame 91 (90 after scene UI); screens shown: "
                                         "HUDHigh, HUDLow, StartScreen"),
              std::string::npos)
        << ReadFile(dir / "out");
}
