// Maze text levels through tunnix's command line: --level plays a file for every game, the
// content check and the scene dump treat .maze files like any other template.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

const std::string kContent = std::string(TUNNIX_SOURCE_DIR) + "/content";

// A copy of the shipped content with one more level file.
struct ContentCopy {
    TempDir tmp;
    // Declared after `tmp` because members are initialised in that order and this one needs the
    // folder's path.
    std::string root = tmp / "content";
    // The recursive option is needed to bring the subfolders, levels/ among them. Tests add their
    // files to the copy, so the source tree stays as it is.
    ContentCopy() { std::filesystem::copy(kContent, root, std::filesystem::copy_options::recursive); }
    // Creates or replaces a file but no folder: if the folder is missing, the stream fails
    // silently and nothing is written.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(root + "/" + path) << text; }
};

const char* kBadLevel =
    "speed: 50\ngradientStep: 2\n\n"
    "#####\n#..A#\n##G##\n#o.o#\n##:##\n#.S.\n#####\n";

}  // namespace

TEST(MazeLevelCli, LevelPlaysTheFileForEveryGameAndRefusesABadOneWithItsErrors) {
    TempDir tmp;
    const std::string file = tmp / "mine.maze";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the game starts. The level has no par and still plays; only the content check asks for one.
    std::ofstream(file) << "name: Mine\nspeed: 12\ngradientStep: 3\n\n#####\n#..A#\n##G##\n#ooo#\n##:##\n##S##\n#####\n";
    RunResult good = RunTunnix({"--headless", "--frames", "5", "--data-dir", tmp / "data", "--level", file, "--trace", "-"});
    ASSERT_EQ(good.code, Code(ExitCode::Ok)) << good.err;
    bool built = false;
    for (const nlohmann::json& l : ParseTrace(good.out)) built = built || (l["kind"] == "level" && l["name"] == "Mine");
    EXPECT_TRUE(built) << good.out;

    std::ofstream(file, std::ios::trunc) << kBadLevel;
    RunResult bad = RunTunnix({"--headless", "--frames", "5", "--data-dir", tmp / "data", "--level", file});
    EXPECT_EQ(bad.code, Code(ExitCode::ContentError));
    // Both errors are expected from one run, so compiling must not stop at the first.
    EXPECT_NE(bad.err.find(file + ":1:8: speed \"50\" is not a number from 1 to 45"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find(file + ":9:4: floor next to void"), std::string::npos) << bad.err;

    RunResult missing = RunTunnix({"--headless", "--frames", "5", "--data-dir", tmp / "data", "--level", tmp / "no.maze"});
    EXPECT_EQ(missing.code, Code(ExitCode::ContentError));
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

TEST(MazeLevelCli, TheContentCheckCompilesEveryLevelFile) {
    ContentCopy content;
    content.Write("levels/99.maze", kBadLevel);
    RunResult r = RunTunnix({"--check-content", "--content", content.root});
    EXPECT_EQ(r.code, Code(ExitCode::ContentError));
    EXPECT_NE(r.err.find("content/levels/99.maze:1:8: speed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("content/levels/99.maze:9:4: floor next to void"), std::string::npos) << r.err;
    // The count covers the whole copy, so the shipped files must add no error. The bad level has
    // no par either, but that is not counted for a file that does not compile.
    EXPECT_NE(r.err.find("tunnix: 2 content errors"), std::string::npos) << r.err;
}

TEST(MazeLevelCli, TheContentCheckPlaysEveryLevelFileAgainstItsPar) {
    ContentCopy content;
    // The same grid goes into both files, so they differ only in the header: one claims a par of 5
    // where 3 swipes win, the other gives none.
    const std::string grid = "#####\n#A..#\n###G#\n###.#\n###o#\n###:#\n###S#\n#####\n";  // won in 3
    content.Write("levels/98.maze", "speed: 10\ngradientStep: 4\npar: 5\n\n" + grid);
    std::filesystem::create_directories(content.root + "/extra");
    // A level outside levels/, which no catalogue entry was added for, must be checked too.
    content.Write("extra/nopar.maze", "speed: 10\ngradientStep: 4\n\n" + grid);
    RunResult r = RunTunnix({"--check-content", "--content", content.root});
    EXPECT_EQ(r.code, Code(ExitCode::ContentError));
    EXPECT_EQ(r.err, content.root + "/extra/nopar.maze:1:1: the header has no \"par\": the fewest swipes that win are 3 (par: 3)\n" +
                         content.root + "/levels/98.maze:3:6: par 5 is not the fewest swipes that win, which are 3 (U U L)\n"
                         "tunnix: 2 content errors\n");
}

TEST(MazeLevelCli, TheSceneDumpShowsACompiledLevel) {
    RunResult r = RunTunnix({"--dump-scene", "levels/01.maze"});
    ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    nlohmann::json dump = nlohmann::json::parse(r.out);
    const nlohmann::json& root = dump["objects"][0];
    // The root object takes its name from the level, and the header's gradientStep arrives in the
    // component as a number, not as text.
    EXPECT_EQ(root["name"], "First Slide");
    EXPECT_EQ(root["components"][0]["type"], "TunnixLevel");
    EXPECT_EQ(root["components"][0]["gradientStep"], 3);
    RunResult missing = RunTunnix({"--dump-scene", "levels/none.maze"});
    EXPECT_EQ(missing.code, Code(ExitCode::ContentError));
}
