// tunnix --autoplay N headless: the game plays itself from the saved level through the touch
// input, wins and claims each level, saves the progress and the rewards, and stops with its own
// exit code at a level it cannot play.

#include "RunTunnix.h"

#include "core/SaveContainer.h"
#include "ui/ScreenEnd.h"

#include <gtest/gtest.h>

namespace {

// Each test runs the tunnix program against its own temporary folder and judges it from outside,
// by exit code, output text, trace lines and the save left behind. Autoplay adds the shared flags,
// waits for the run and parses its trace, and Named then picks lines out of that trace. A test
// that needs a given starting level writes the save before the run; the saved record is read back
// after it. Expected files and swipe counts come from the shipped catalogue and the solver, so
// they follow changes to the levels.
struct Autoplayed {
    RunResult run;
    std::vector<nlohmann::json> trace;
    // Keeps trace order, so callers may index the result by level. An empty `name` takes the whole
    // kind, and the short circuit then never looks up "name".
    std::vector<nlohmann::json> Named(const std::string& kind, const std::string& name = "") const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& l : trace)
            if (l["kind"] == kind && (name.empty() || l["name"] == name)) out.push_back(l);
        return out;
    }
};

// `args` is a copy, so the shared flags can be appended to it. The trace is read only once the run
// has ended.
Autoplayed Autoplay(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", dir / "data", "--trace", dir / "trace.jsonl"});
    Autoplayed a;
    a.run = RunTunnix(args);
    a.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return a;
}

// Call before Autoplay, which loads this record; fields other than the level keep their defaults.
void SaveAtLevel(const TempDir& dir, int level) {
    Vorrel::SaveContainer record;
    record.progression.level = level;
    WriteSave(dir, record);
}

// The shipped catalogue's level at `number` (1-based), as a content path.
std::string CatalogueLevel(int number) {
    const auto catalogue =
        nlohmann::json::parse(ReadFile(std::string(TUNNIX_SOURCE_DIR) + "/content/settings/LevelSettings.json"));
    // Level 1 reads index 0. A `number` of 0 would wrap to a huge index, so it must be at least 1.
    return catalogue["simpleLevels"][size_t(number - 1)]["level"];
}

}  // namespace

TEST(Autoplay, ThreeLevelsFromAFreshDataFolderAreWonClaimedAndSaved) {
    TempDir dir;
    Autoplayed a = Autoplay(dir, {"--autoplay", "3"});
    ASSERT_EQ(a.run.code, Code(ExitCode::Ok)) << a.run.err;

    const auto levels = a.Named("autoplay", "level");
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(levels.size(), 3u);
    int swipes = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string file = "content/" + CatalogueLevel(i + 1);
        EXPECT_EQ(levels[i]["level"], i + 1);
        EXPECT_EQ(levels[i]["file"], file);
        EXPECT_EQ(levels[i]["won"], true);
        EXPECT_GT(levels[i]["frames"].get<long>(), 0);
        EXPECT_GT(levels[i]["rssKb"].get<long>(), 0);
        // The bot plays the solver's fewest swipes.
        RunResult solved = RunTunnix({"--solve", std::string(TUNNIX_SOURCE_DIR) + "/" + file});
        ASSERT_EQ(solved.code, Code(ExitCode::Ok)) << file;
        EXPECT_EQ(levels[i]["swipes"], nlohmann::json::parse(solved.out)["swipes"]) << file;
        swipes += levels[i]["swipes"].get<int>();
        EXPECT_NE(a.run.out.find("autoplay: level " + std::to_string(i + 1) + " (" + file + ") won"), std::string::npos)
            << a.run.out;
    }

    // Through the touch path: every slide came from a traced touch of the bot's finger.
    EXPECT_EQ(a.Named("maze", "slide").size(), size_t(swipes));
    const auto downs = a.Named("input", "down");
    // If the levels took 4, 5 and 6 swipes, there would be 15 slides but 15 + 6 = 21 downs.
    EXPECT_EQ(downs.size(), size_t(swipes + 2 * 3)) << "a start tap, the swipes and a claim tap per level";
    const auto ends = a.Named("hub", "OnGameEnd");
    ASSERT_EQ(ends.size(), 3u);
    for (const auto& e : ends) EXPECT_EQ(e["victory"], true);

    // Exactly three rewards, each drawn from the end screen's range, all in the save.
    const auto rewards = a.Named("coins", "reward");
    ASSERT_EQ(rewards.size(), 3u);
    int64_t total = 0;
    for (const auto& r : rewards) {
        const int64_t amount = r["amount"];
        EXPECT_GE(amount, Vorrel::ScreenEnd::kRewardMin);
        // The range is half open: kRewardEnd itself is never a valid reward.
        EXPECT_LT(amount, Vorrel::ScreenEnd::kRewardEnd);
        total += amount;
    }
    EXPECT_EQ(a.Named("coins", "collect").size(), 3u);
    const Vorrel::SaveContainer saved = SavedRecord(dir / "data");
    // A fresh record starts at level 1, so three wins leave it at 4, and its coins are the rewards
    // alone.
    EXPECT_EQ(saved.progression.level, 4);
    EXPECT_EQ(saved.progression.coins, total);
}

TEST(Autoplay, ALevelThatIsNotAMazeStopsTheRunWithExit7AndNoTouch) {
    // Looked up rather than fixed, so reordering the catalogue does not break the test.
    const int demo = ShippedLevelNumber("prefabs/DemoWalk.json");
    ASSERT_GT(demo, 0) << "the demo level is in the catalogue";
    struct Case {
        const char* what;
        // In the second case --level replaces the file but not the number, so the message pairs
        // level 2 with DemoBoard.json.
        int savedLevel;
        std::vector<std::string> args;
        std::string level;  // the level and file the message names
    } cases[] = {
        {"the saved level is a demo prefab", demo, {"--autoplay", "2"},
         "level " + std::to_string(demo) + " (content/prefabs/DemoWalk.json)"},
        {"--level names a prefab", 2, {"--autoplay", "1", "--level", std::string(TUNNIX_SOURCE_DIR) + "/content/prefabs/DemoBoard.json"},
         "level 2 (content/prefabs/DemoBoard.json)"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps one case's save and trace out of the next.
        TempDir dir;
        SaveAtLevel(dir, c.savedLevel);
        Autoplayed a = Autoplay(dir, c.args);
        EXPECT_EQ(a.run.code, Code(ExitCode::AutoplayCannotPlay)) << c.what << ": " << a.run.err;
        EXPECT_NE(a.run.err.find("tunnix: autoplay: " + c.level + ": it is not a maze level"), std::string::npos)
            << c.what << ": " << a.run.err;
        EXPECT_TRUE(a.Named("input").empty()) << c.what << ": it does not start a level it cannot finish";
        const auto levels = a.Named("autoplay", "level");
        // The refused level still leaves one trace line, and the first case, which asked for two
        // levels, stops there.
        ASSERT_EQ(levels.size(), 1u) << c.what;
        EXPECT_EQ(levels[0]["won"], false);
        EXPECT_EQ(SavedRecord(dir / "data").progression.level, c.savedLevel) << c.what;
    }
}

TEST(Autoplay, FramesEndTheRunWhereverTheBotIs) {
    TempDir dir;
    // 450 frames must fall after the first level is claimed and before the second is finished; a
    // change in the bot's pace can move that window. Running out of frames still exits with Ok.
    Autoplayed a = Autoplay(dir, {"--autoplay", "3", "--frames", "450"});
    EXPECT_EQ(a.run.code, Code(ExitCode::Ok)) << a.run.err;
    EXPECT_EQ(a.Named("autoplay", "level").size(), 1u);
    EXPECT_NE(a.run.err.find("the run ended at frame 450 after 1 of 3 levels (--frames)"), std::string::npos) << a.run.err;
    EXPECT_EQ(SavedRecord(dir / "data").progression.level, 2);
}
