// Paths the game is given are read for what they are: a folder, a FIFO or a device where a file
// belongs is named as such; a relative --level is the file beside the caller, not a content file
// of the same name; --dump-scene reads nothing outside the content folder; the check opens every
// face it is given; a script for a small screen still wins. Cases run under limits (RunLimited.h):
// a path that would block or read without end fails the test instead of hanging it.

#include "RunLimited.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Won in two swipes down; content/levels/01.maze takes three others.
const std::string kTwoSwipes =
    "speed: 10\ngradientStep: 4\npar: 2\n\n#####\n#.S.#\n##:##\n#.o.#\n##G##\n#...#\n##A##\n";

RunResult RunIn(const std::string& folder, const std::vector<std::string>& args) {
    TempDir tmp;
    std::string cmd = "cd " + ShellQuote(folder) + " && prlimit --cpu=60 -- " + ShellQuote(TUNNIX_EXE);
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(tmp / "out") + " 2>" + ShellQuote(tmp / "err") + " </dev/null";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(tmp / "out"), ReadFile(tmp / "err")};
}

}  // namespace

TEST(ContentPaths, ALevelThatIsNotAFileIsNamedForWhatItIs) {
    TempDir dir;
    fs::create_directory(dir / "folder.maze");
    ASSERT_EQ(::mkfifo((dir / "pipe.maze").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {dir / "folder.maze", "it is a directory, not a file"},
        {dir / "pipe.maze", "it is a pipe, not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {dir / "none.maze", "there is no such file"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnixLimited({"--headless", "--frames", "3", "--data-dir", dir / "data", "--level", c.path},
                                       {.cpuSeconds = 20, .addressBytes = 2LL << 30});
        EXPECT_EQ(r.code, 3) << c.path << "\n" << r.err;
        EXPECT_NE(r.err.find("--level " + c.path + ": " + c.cause), std::string::npos) << r.err;
    }
}

// levels/01.maze beside the caller is another level than the content folder's levels/01.maze:
// the bot solves the one the level was built from, and names it as given.
TEST(ContentPaths, AutoplaySolvesTheRelativeLevelItWasGivenNotTheContentFileOfThatName) {
    TempDir dir;
    fs::create_directory(dir / "levels");
    dir.Write("levels/01.maze", kTwoSwipes);
    RunResult r = RunIn(dir.path.string(), {"--headless", "--autoplay", "1", "--level", "levels/01.maze", "--data-dir",
                                            dir / "data", "--trace", dir / "t.jsonl"});
    EXPECT_EQ(r.code, 0) << r.err;
    int levels = 0;
    for (const auto& line : ParseTrace(ReadFile(dir / "t.jsonl")))
        if (line["kind"] == "autoplay") {
            ++levels;
            EXPECT_EQ(line["file"], "levels/01.maze");
            EXPECT_EQ(line["swipes"], 2);
            EXPECT_EQ(line["won"], true);
        }
    EXPECT_EQ(levels, 1);
}

TEST(ContentPaths, DumpSceneReadsNothingOutsideTheContentFolder) {
    for (const std::string name : {"../../../../etc/hostname", "/etc/hostname", "levels/../../README.md"}) {
        RunResult r = RunTunnix({"--dump-scene", name});
        EXPECT_EQ(r.code, 3) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_NE(r.err.find("tunnix: --dump-scene \"" + name + "\" is not a path inside the content folder"),
                  std::string::npos)
            << r.err;
    }
}

// A face that exists but does not open as a font fails the check, named where the list names it.
TEST(ContentPaths, TheCheckOpensEveryFaceTheFallbackListNames) {
    TempDir dir;
    const std::string content = dir / "content";
    fs::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    const std::string loma = ReadFile(content + "/fonts/Loma.ttf");
    struct Case {
        const char* what;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"empty", "", "not a font file with outlines"},
        {"cut short", loma.substr(0, loma.size() * 19 / 20), "its tables run past the end of the file"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), "not a font file with outlines"},
    };
    for (const Case& c : cases) {
        std::ofstream(content + "/fonts/Loma.ttf", std::ios::binary | std::ios::trunc) << c.bytes;
        RunResult r = RunTunnixLimited({"--check-content", "--content", content}, {.cpuSeconds = 120, .addressBytes = 4LL << 30});
        EXPECT_EQ(r.code, 3) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("fonts/Fallback.json:2:74: FontFallback field \"faces[2]\": asset \"fonts/Loma.ttf\" "
                             "cannot be used: " +
                             std::string(c.cause)),
                  std::string::npos)
            << c.what << "\n" << r.err;
    }
}

// On a screen too short for the centre's 200-pixel swipes the emitted script keeps its swipes on
// the screen and above the banner band, and still wins; where no swipe fits it is refused.
TEST(ContentPaths, AnEmittedScriptWinsOnASmallScreenOrIsRefused) {
    TempDir dir;
    const std::string level = std::string(TUNNIX_SOURCE_DIR) + "/content/levels/01.maze";
    for (const std::string size : {"300x380", "200x300", "64x230"}) {
        RunResult solved = RunTunnix({"--solve", level, "--emit-input", dir / "in.txt", "--size", size});
        ASSERT_EQ(solved.code, 0) << size << solved.err;
        RunResult played = RunTunnix({"--headless", "--frames", "400", "--size", size, "--data-dir", dir / ("d" + size),
                                      "--input", dir / "in.txt", "--trace", dir / "t.jsonl"});
        ASSERT_EQ(played.code, 0) << size << played.err;
        bool won = false;
        for (const auto& line : ParseTrace(ReadFile(dir / "t.jsonl")))
            won |= line["kind"] == "hub" && line["name"] == "OnGameEnd" && line["victory"] == true;
        EXPECT_TRUE(won) << size;
    }
    RunResult tiny = RunTunnix({"--solve", level, "--emit-input", dir / "tiny.txt", "--size", "100x210"});
    EXPECT_EQ(tiny.code, 2);
    EXPECT_EQ(tiny.err, "tunnix: --emit-input " + (dir / "tiny.txt") +
                            ": a 100x210 screen leaves no room for a swipe above the 206-pixel banner band; give a "
                            "--size at least 10x216\n");
    EXPECT_FALSE(fs::exists(dir / "tiny.txt"));
}
