// The real game's start-up, run headless: scenes, the first level, the save file.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

// Starts the real executable in a temporary folder and judges its start-up by what it leaves
// behind: exit code, stderr, trace and save file. RunGame runs the game, then parses the trace it
// wrote, and Kind reduces that trace to the ordered names of one kind of line, so a test compares
// a whole sequence instead of looking for single events. Two runs in one folder share its data, so
// a save placed between them decides what the second one builds. Tests that break content work on
// a copy handed over with --content.
struct Boot {
    RunResult run;
    std::vector<nlohmann::json> trace;
    // Trace order is kept. A line with a mode gets it as a suffix, so a scene line named UI with
    // mode additive becomes "UI:additive", while a level line without one stays "First Slide".
    std::vector<std::string> Kind(const char* kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(l["name"].get<std::string>() + (l.contains("mode") ? ":" + l["mode"].get<std::string>() : ""));
        return out;
    }
};

// Extra options go after the defaults, so a test may give --frames again and relies on the later
// value winning: with the default 5 frames, a tap scripted for frame 40 would not be reached.
Boot RunGame(const TempDir& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", dir / "data", "--trace", dir / "trace.jsonl"};
    args.insert(args.end(), extra.begin(), extra.end());
    Boot b;
    b.run = RunTunnix(args);
    b.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return b;
}

}  // namespace

TEST(Boot, FreshStartLoadsTheGameScenesBuildsLevelOneAndWritesNoSave) {
    TempDir dir;
    Boot b = RunGame(dir);
    ASSERT_EQ(b.run.code, Code(ExitCode::Ok)) << b.run.err;
    // The whole list is compared, so an extra, missing or reordered scene fails too. The
    // parentheses around the vector keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(b.Kind("scene"), (std::vector<std::string>{"boot:single", "Gameplay:single", "UI:additive"}));
    EXPECT_EQ(b.Kind("level"), (std::vector<std::string>{"First Slide"}));
    EXPECT_EQ(b.Kind("hub"), (std::vector<std::string>{"OnLevelCreated"}));
    // Trace and disk are both checked, since a file written without a trace line would pass the
    // first check alone.
    EXPECT_TRUE(b.Kind("save").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "data/Save.s"));
    EXPECT_TRUE(b.Kind("log").empty()) << b.run.err;
}

TEST(Boot, AGameSceneOpenedFirstGoesBackToTheBootScene) {
    TempDir dir;
    Boot b = RunGame(dir, {"--scene", "Gameplay"});
    ASSERT_EQ(b.run.code, Code(ExitCode::Ok)) << b.run.err;
    EXPECT_EQ(b.Kind("scene"),
              (std::vector<std::string>{"Gameplay:single", "boot:single", "Gameplay:single", "UI:additive"}));
    // Gameplay is loaded twice here, so a level built during the first load would show up as a
    // second entry.
    EXPECT_EQ(b.Kind("level"), (std::vector<std::string>{"First Slide"})) << "nothing is built before the save is loaded";
}

TEST(Boot, TheSavedLevelIsBuiltAndADamagedSaveIsKeptAside) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    dir.Write("data/Save.s", "<?xml version=\"1.0\"?><SaveContainer><progression><level>3</level></progression></SaveContainer>");
    Boot b = RunGame(dir);
    ASSERT_EQ(b.run.code, Code(ExitCode::Ok)) << b.run.err;
    EXPECT_EQ(b.Kind("level"), (std::vector<std::string>{"Back and Forth"}));

    // The cut falls inside the closing tag, so the digit 3 can still be read. Expecting "First
    // Slide" below shows that a partly readable record is not used.
    dir.Write("data/Save.s", "<SaveContainer><progression><level>3</lev");
    Boot damaged = RunGame(dir);
    ASSERT_EQ(damaged.run.code, Code(ExitCode::Ok)) << damaged.run.err;
    EXPECT_EQ(damaged.Kind("level"), (std::vector<std::string>{"First Slide"})) << "a new record, as on a first launch";
    // The copy must hold the damaged bytes exactly as they were, so nothing of the player's file
    // is lost.
    EXPECT_EQ(ReadFile(dir / "data/Save.s.corrupt-1"), "<SaveContainer><progression><level>3</lev");
    ASSERT_EQ(damaged.Kind("log"), (std::vector<std::string>{"error"}));
    EXPECT_NE(damaged.run.err.find("Save.s.corrupt-1"), std::string::npos) << "errors reach stderr too";
}

TEST(Boot, ShippedContentIsClean) {
    RunResult r = RunTunnix({"--check-content"});
    EXPECT_EQ(r.code, Code(ExitCode::Ok)) << r.out << r.err;
}

TEST(Boot, TheConcealedCornerOpensTheDebugConsoleWhoseChangesAreSaved) {
    TempDir dir;
    std::string script;
    // Tap i goes down on frame 10 + 2i and up on the next one, so the last (i = 10) lifts on frame
    // 31, well before the button is tapped on frame 40. Script y grows upwards, which puts the top
    // corner at 1890.
    for (int i = 0; i < 11; ++i)  // the top-left corner, 11 taps
        script += std::to_string(10 + 2 * i) + " down 0 30 1890\n" + std::to_string(11 + 2 * i) + " up 0 30 1890\n";
    script += "40 down 0 320 1140\n41 up 0 320 1140\n";  // "Level +"
    dir.Write("in.txt", script);
    Boot b = RunGame(dir, {"--frames", "45", "--input", dir / "in.txt"});
    ASSERT_EQ(b.run.code, Code(ExitCode::Ok)) << b.run.err;
    // A save line without a "forced" key does not count: indexing a non-const json object adds a
    // null there, which is not equal to true.
    auto saves = std::count_if(b.trace.begin(), b.trace.end(), [](auto& l) { return l["kind"] == "save" && l["forced"] == true; });
    EXPECT_EQ(saves, 1);
    EXPECT_NE(ReadFile(dir / "data/Save.s").find("<level>2</level>"), std::string::npos);
}

// A game scene (or a settings asset or level template it names) that fails to load leaves a run
// with no game in it: headless, that is a content error naming the file, line and column.
TEST(Boot, AGameSceneThatDoesNotLoadEndsAHeadlessRunWithExit3) {
    struct Case {
        const char* file;    // under content/, cut in half
        const char* scene;   // the scene that cannot load
    } cases[] = {
        {"scenes/Gameplay.json", "Gameplay"},
        {"scenes/UI.json", "UI"},
        {"settings/LevelSettings.json", "Gameplay"},
        {"levels/01.maze", "Gameplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets its own folder and content copy, so the file cut for one case cannot
        // cause the errors of the next.
        TempDir dir;
        std::filesystem::copy(TUNNIX_SOURCE_DIR "/content", dir / "content", std::filesystem::copy_options::recursive);
        const std::string text = ReadFile(dir / ("content/" + std::string(c.file)));
        dir.Write("content/" + std::string(c.file), text.substr(0, text.size() / 2));
        Boot b = RunGame(dir, {"--content", dir / "content", "--frames", "30"});
        EXPECT_EQ(b.run.code, Code(ExitCode::ContentError)) << b.run.err;
        // The colon after the name requires a position to follow it; the bare file name is not
        // enough.
        EXPECT_NE(b.run.err.find("content/" + std::string(c.file) + ":"), std::string::npos) << b.run.err;
        EXPECT_NE(b.run.err.find(std::string("tunnix: a scene the game needs has content errors (scene \"") + c.scene +
                                 "\" was not loaded); exit 3"),
                  std::string::npos)
            << b.run.err;
    }
}

// Levels are built when first played, not at start-up: a broken later level leaves the first
// levels playable, and reaching it ends the run with the errors a load would have given (its own
// lines, then the catalogue field naming it). The content check still finds it at once.
TEST(Boot, ALevelIsBuiltWhenFirstPlayedAndABrokenOneEndsTheRunWhenReached) {
    TempDir dir;
    std::filesystem::copy(TUNNIX_SOURCE_DIR "/content", dir / "content", std::filesystem::copy_options::recursive);
    const std::string text = ReadFile(dir / "content/levels/05.maze");
    dir.Write("content/levels/05.maze", text.substr(0, text.size() / 2));
    const std::string content = dir / "content";

    // With no save the run stays on level 1, so the broken fifth level must cause neither an exit
    // code nor a log line.
    Boot first = RunGame(dir, {"--content", content, "--frames", "30"});
    EXPECT_EQ(first.run.code, Code(ExitCode::Ok)) << first.run.err;
    EXPECT_EQ(first.Kind("level"), (std::vector<std::string>{"First Slide"}));
    EXPECT_TRUE(first.Kind("log").empty()) << first.run.err;

    // Level 4 is won, and the game goes on to level 5.
    dir.Write("data/Save.s", "<?xml version=\"1.0\"?><SaveContainer><progression><level>4</level></progression></SaveContainer>");
    // Two levels are asked for: the saved level 4, which has to be won within the 3000 frames, and
    // level 5, which cannot be built.
    Boot reached = RunGame(dir, {"--content", content, "--frames", "3000", "--autoplay", "2"});
    EXPECT_EQ(reached.run.code, Code(ExitCode::ContentError)) << reached.run.err;
    EXPECT_EQ(reached.Kind("level").size(), 1u) << "level 4 was played";
    const std::string& err = reached.run.err;
    const size_t own = err.find(content + "/levels/05.maze:");
    // The list index starts at zero, so simpleLevels[4] is the fifth level.
    const size_t field = err.find(content + "/settings/LevelSettings.json:12:15: LevelSettings field \"simpleLevels[4].level\": "
                                            "asset \"levels/05.maze\" has errors");
    EXPECT_NE(own, std::string::npos) << err;
    EXPECT_NE(field, std::string::npos) << err;
    // The two checks above are needed as well: a missing text gives npos, the largest size_t, so a
    // missing field message would still satisfy this comparison.
    EXPECT_LT(own, field) << "the level's own errors come first";
    EXPECT_EQ(err.find("Empty level List"), std::string::npos) << "the level was named; it did not build";
    EXPECT_NE(err.find("tunnix: a scene the game needs has content errors (scene \"Gameplay\" was not loaded); exit 3"),
              std::string::npos) << err;

    RunResult check = RunTunnix({"--check-content", "--content", content});
    EXPECT_EQ(check.code, Code(ExitCode::ContentError));
    EXPECT_NE(check.err.find("field \"simpleLevels[4].level\": asset \"levels/05.maze\" has errors"), std::string::npos)
        << check.err;
}
