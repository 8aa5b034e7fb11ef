// tunnix's content commands on real folders: --check-content exit codes and messages,
// --dump-scene round trips, and a start-up refused when the first scene has errors.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

// A content folder with a build list of one scene.
struct ContentDir {
    // Declared before root, because members are initialised in declaration order and root is built
    // from tmp.
    TempDir tmp;
    std::string root = tmp / "content";
    ContentDir() {
        std::filesystem::create_directories(root + "/scenes");
        std::filesystem::create_directories(root + "/settings");
        Write("scenes/build.json", R"(["boot"])");
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a later RunTunnix reads it. A stream creates no folders, which is why
    // the constructor makes scenes and settings before its first Write.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(root + "/" + path) << text; }
};

}  // namespace

TEST(ContentTool, TheShippedContentChecksClean) {
    RunResult byDefault = RunTunnix({"--check-content"});
    EXPECT_EQ(byDefault.code, Code(ExitCode::Ok)) << byDefault.err;
    // An Ok exit is not enough: a message on stderr fails the test as well.
    EXPECT_EQ(byDefault.err, "");
    RunResult named = RunTunnix({"--check-content", "--content", std::string(TUNNIX_SOURCE_DIR) + "/content"});
    EXPECT_EQ(named.code, Code(ExitCode::Ok)) << named.err;
}

TEST(ContentTool, CheckPrintsEveryErrorAndExits3) {
    ContentDir dir;
    dir.Write("scenes/boot.json", "{\"objects\": [\n  {\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}\n]}");
    // Nine characters and then nothing, so the error at 1:10 is one past the end of the text.
    dir.Write("settings/Broken.json", "{\"type\": ");
    dir.Write("scenes/Extra.json", "[]");
    RunResult r = RunTunnix({"--check-content", "--content", dir.root});
    EXPECT_EQ(r.code, Code(ExitCode::ContentError));
    // The folder is named as --content gave it.
    EXPECT_EQ(r.err,
              dir.root + "/scenes/Extra.json:1:1: a scene is an object {\"objects\": [...]}, found []\n" + dir.root +
                  "/scenes/boot.json:2:50: object \"A\" (id 1) field \"components\": no component type \"Nope\" is "
                  "registered\n" +
                  dir.root + "/settings/Broken.json:1:10: malformed JSON: expected a value, found the end of the file\n"
                  "tunnix: 3 content errors\n");
}

TEST(ContentTool, StartUpWithABrokenFirstSceneExits3AndSaysWhy) {
    ContentDir dir;
    dir.Write("scenes/boot.json", R"({"objects": [{"name": "A", "layer": 40}]})");
    RunResult r = RunTunnix({"--headless", "--frames", "1", "--content", dir.root});
    EXPECT_EQ(r.code, Code(ExitCode::ContentError));
    // Column 37 is where the 40 starts. The object has no id, so the message names it without the
    // "(id 1)" part seen in the check above.
    EXPECT_NE(r.err.find("content/scenes/boot.json:1:37: object \"A\" field \"layer\": expected a layer number 0..31, "
                         "found 40"),
              std::string::npos)
        << r.err;
    RunResult noList = RunTunnix({"--headless", "--frames", "1", "--content", dir.tmp / "nowhere"});
    EXPECT_EQ(noList.code, Code(ExitCode::ContentError));
    EXPECT_EQ(noList.err, "tunnix: --content names " + (dir.tmp / "nowhere") + ", which is not a folder\n");
}

TEST(ContentTool, DumpSceneRoundTrips) {
    ContentDir dir;
    dir.Write("scenes/boot.json", R"({"objects": [
        {"name": "Root", "tag": "MainCamera", "position": [0, 1.5, -10], "rotation": [30, -45, 0],
         "children": [{"name": "Child", "active": false, "scale": [2, 2, 2]}]},
        {"name": "Other", "layer": 5}]})");
    RunResult first = RunTunnix({"--dump-scene", "boot", "--content", dir.root});
    ASSERT_EQ(first.code, Code(ExitCode::Ok)) << first.err;
    // Two equal dumps would not reveal a value already changed by the first one, so this compares
    // with the scene as written: -45 must not come back as 315, for instance.
    EXPECT_NE(first.out.find("\"rotation\": [30, -45, 0]"), std::string::npos) << first.out;
    // The dump becomes the scene itself, so the second run must load what the first one printed
    // and print it again unchanged.
    dir.Write("scenes/boot.json", first.out);
    RunResult second = RunTunnix({"--dump-scene", "boot", "--content", dir.root});
    ASSERT_EQ(second.code, Code(ExitCode::Ok)) << second.err;
    EXPECT_EQ(second.out, first.out);

    RunResult missing = RunTunnix({"--dump-scene", "Nowhere", "--content", dir.root});
    EXPECT_EQ(missing.code, Code(ExitCode::ContentError));
    EXPECT_EQ(missing.err, dir.root + "/scenes/Nowhere.json: cannot read the file\ntunnix: 1 content error\n");
}
