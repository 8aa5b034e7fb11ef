// The language a player sees: chosen from the desktop's locale or --lang, written into the start
// screen's prompt, and drawn in every script (ink where the prompt is, no missing characters).

#include "RunTunnix.h"
#include "support/Png.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

struct Seen {
    std::string language, source, prompt;
    std::vector<std::string> warnings;
};

Seen RunGame(const std::vector<std::string>& extra, const std::string& dataDir, int frames = 3) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--trace", "-", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunTunnix(args);
    EXPECT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    Seen s;
    for (const nlohmann::json& l : ParseTrace(r.out)) {
        if (l["kind"] == "text" && l["name"] == "Language") s.language = l["language"], s.source = l["source"];
        if (l["kind"] == "text" && l["name"] == "TapToPlay") s.prompt = l["text"];
        if (l["kind"] == "log") s.warnings.push_back(l["text"]);
    }
    return s;
}

}  // namespace

TEST(Language, TheDesktopLocaleOrTheOptionChoosesTheStartPromptsLanguage) {
    struct Case {
        const char* lcAll;
        std::vector<std::string> args;
        const char* language;
        const char* source;
        const char* prompt;
    } cases[] = {
        {"C", {}, "English", "setting", "TAP TO PLAY"},
        {"fr_FR.UTF-8", {}, "French", "LC_ALL", "TOUCHE POUR JOUER"},
        {"zh_TW.UTF-8", {}, "ChineseTraditional", "LC_ALL", "點擊開始遊戲"},
        {"fr_FR.UTF-8", {"--lang", "German"}, "German", "option", "TIPPEN ZUM SPIELEN"},
    };
    for (const Case& c : cases) {
        TempDir data;
        setenv("LC_ALL", c.lcAll, 1);
        Seen s = RunGame(c.args, data.path.string());
        EXPECT_EQ(s.language, c.language) << c.lcAll;
        EXPECT_EQ(s.source, c.source) << c.lcAll;
        EXPECT_EQ(s.prompt, c.prompt) << c.lcAll;
        EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    }
    setenv("LC_ALL", "C", 1);
    RunResult bad = RunTunnix({"--headless", "--frames", "1", "--lang", "Klingon"});
    EXPECT_EQ(bad.code, Code(ExitCode::BadUsage));
    EXPECT_NE(bad.err.find("--lang"), std::string::npos) << bad.err;
}

// The start screen at 540 x 960 in four scripts. The prompt (840 x 140 canvas units at 280 above
// the bottom, white letters in a dark outline) must show both colours inside its box, and the
// run must not report a character that no font has.
TEST(Language, TheStartScreenDrawsThePromptInEveryScript) {
    setenv("LC_ALL", "C", 1);
    struct Ink {
        int white = 0, outline = 0;
    };
    std::map<std::string, Ink> seen;
    for (const char* language : {"English", "Arabic", "Japanese", "Thai", "Korean", "Russian"}) {
        TempDir dir;
        const std::string shot = dir / "start.png";
        // Frame 144 is 2.4 s in: the prompt's blink is back at full strength.
        Seen s = RunGame({"--lang", language, "--size", "540x960", "--screenshot", "144:" + shot},
                         (dir.path / "data").string(), 144);
        EXPECT_TRUE(s.warnings.empty()) << language << ": " << s.warnings.front();
        const Png png = Png::Read(shot);
        ASSERT_FALSE(png.rgba.empty()) << language;
        Ink ink;
        // Canvas units are two pixels here; the prompt box spans x 120..960, y 210..350.
        for (int y = 960 - 350 / 2; y < 960 - 210 / 2; ++y)
            for (int x = 120 / 2; x < 960 / 2; ++x) {
                const uint8_t* c = &png.rgba[(size_t(y) * size_t(png.w) + size_t(x)) * 4];
                if (c[0] > 235 && c[1] > 235 && c[2] > 235) ++ink.white;
                if (std::abs(c[0] - 0x1F) < 30 && std::abs(c[1] - 0x3A) < 30 && std::abs(c[2] - 0x68) < 30) ++ink.outline;
            }
        EXPECT_GT(ink.white, 400) << language << ": no letters where the prompt is";
        EXPECT_GT(ink.outline, 400) << language << ": no outline where the prompt is";
        seen[language] = ink;
    }
    EXPECT_NE(seen["Arabic"].white, seen["English"].white) << "the same picture in two languages";
}

// At 20:9 (1080 x 2400) in German, the end screen's and the settings' titles each fit their box on
// lines that are whole words of the text: joined with spaces, the lines give the text back.
TEST(Language, AtTwentyByNineGermanTitlesAreLaidOutInWholeWords) {
    setenv("LC_ALL", "C", 1);
    struct Case {
        const char* what;
        int level;        // the save's level: 32 is a short runner level that is won by one tap
        const char* tap;  // input script
        int frames;
        int id;  // text id of the title
    } cases[] = {
        {"end screen", 32, "30 down 0 540 1200\n31 up 0 540 1200\n", 540, 53},
        {"settings", 1, "30 down 0 110 202\n31 up 0 110 202\n", 40, 6},  // the gear, above the bottom band
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("Save.s", "<?xml version=\"1.0\"?><SaveContainer><progression><level>" + std::to_string(c.level) +
                                "</level></progression></SaveContainer>");
        dir.Write("input.txt", c.tap);
        RunResult r = RunTunnix({"--headless", "--size", "1080x2400", "--lang", "German", "--frames",
                                 std::to_string(c.frames), "--data-dir", dir.path.string(), "--input",
                                 (dir / "input.txt"), "--trace", "-"});
        ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
        bool found = false;
        for (const nlohmann::json& l : ParseTrace(r.out)) {
            if (l["kind"] != "text" || l["name"] != "Title" || l.value("id", -1) != c.id) continue;
            found = true;
            const std::string text = l["text"];
            ASSERT_TRUE(l.contains("lines") && l.contains("size")) << c.what;
            std::string joined;
            for (const nlohmann::json& line : l["lines"]) {
                const std::string s = line;
                EXPECT_FALSE(s.empty()) << c.what;
                joined += (joined.empty() ? "" : " ") + s;
            }
            EXPECT_EQ(joined, text) << c.what << ": a line ends inside a word";
            EXPECT_GT(l["size"].get<double>(), 0.0) << c.what;
        }
        EXPECT_TRUE(found) << c.what << ": no text line for the title";
    }
}
