// The save record's file form, the save manager's throttle, crash-safe writes and damaged files.

#include "core/SaveManager.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/platform/Version.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Engine.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace engine;
using Vorrel::SaveContainer;
using Vorrel::SaveManager;

namespace {

// Tests the save record as text and the save manager as a running component. The record tests turn
// values into XML and back and compare the result, the read status and the warnings. The manager
// tests put a file into a temporary folder, boot the component, change the static record, save or
// quit, and then look at the files, the trace and the log. Together they hold the manager to one
// rule: a player's file is replaced by a complete new one, kept aside under another name, or left
// untouched.
const char* kDefaultXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SaveContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <noads>false</noads>\n"
    "  <isGdprAccepted>true</isGdprAccepted>\n"
    "  <listenToGdprEvent>true</listenToGdprEvent>\n"
    "  <isFirstLaunch>true</isFirstLaunch>\n"
    "  <settings>\n"
    "    <isVibrationsOn>true</isVibrationsOn>\n"
    "    <isSoundsOn>true</isSoundsOn>\n"
    "  </settings>\n"
    "  <progression>\n"
    "    <highScore>0</highScore>\n"
    "    <coins>0</coins>\n"
    "    <level>1</level>\n"
    "    <levelDuration>0</levelDuration>\n"
    "  </progression>\n"
    "</SaveContainer>\n";

// Elements not named in the body are missing from the document, so the reader has to supply their
// defaults.
std::string Doc(const std::string& body) { return "<?xml version=\"1.0\"?><SaveContainer>" + body + "</SaveContainer>"; }

// A running engine whose data folder is a fresh temporary one, with a clean class-wide state.
// The level a save file holds, as a fresh read finds it (0 when it does not read).
int64_t SavedLevel(const std::string& path) {
    SaveContainer r;
    std::vector<std::string> warnings;
    std::string error;
    // 0 cannot be mistaken for a saved level, because the reader holds levels at 1 or above.
    return SaveContainer::Load(path, r, warnings, error) == SaveContainer::ReadResult::Ok ? r.progression.level : 0;
}

struct SaveFixture : ::testing::Test {
    TempDir dir;
    std::vector<nlohmann::json> trace;
    std::unique_ptr<Engine> e;

    void SetUp() override { StartEngine(); }
    // Acts as a fresh launch on the same folder: files stay, while the engine and the static save
    // state start again. The trace is not cleared, so Logged and Writes count over all launches of
    // a test unless it clears the trace itself.
    void StartEngine() {
        // Destroys the old engine first; the assignment alone would build the new one while the
        // old one still lived.
        e.reset();
        e = std::make_unique<Engine>();
        e->log().echoProblems = false;
        e->app().SetPersistentDataPath(dir.path.string());
        e->trace().listener = [this](const nlohmann::json& l) { trace.push_back(l); };
        SaveManager::saveContainer.reset();
        SaveManager::lastTimeSaved = 0.0f;
        SaveManager::syncWrites = true;
    }
    // Loading happens as the component is added: tests read the record right after this call,
    // without a frame.
    void Boot() { GameObject::Create("SaveManager").AddComponent<SaveManager>(); }
    void RunSeconds(double s) {
        // One step is a sixtieth of a second. Rounding keeps a product that falls just under a
        // whole number from losing a step.
        for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) e->StepHeadless();
    }
    std::vector<std::string> Logged(const char* level) {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l["kind"] == "log" && l["name"] == level) out.push_back(l["text"]);
        return out;
    }
    // Counts the "save" lines in the trace, one for each file written; refused saves leave none.
    int Writes() {
        int n = 0;
        for (auto& l : trace) n += l["kind"] == "save";
        return n;
    }
    std::string SavePath() { return dir / "Save.s"; }
};

}  // namespace

TEST(SaveContainer, WritesTheExactDocument) {
    SaveContainer record;
    EXPECT_EQ(record.ToXml(), kDefaultXml);
    // An empty version is left out of the default document; once set, it comes first. The text
    // holds the characters that XML needs escaped.
    record.appVersion = "1.2 <beta> & co";
    record.noads = true;
    record.settings.isSoundsOn = false;
    // In order: high score, coins, level, duration. The coins need more than 32 bits. The -5 is
    // written as it stands, since range limits are applied on reading.
    record.progression = {-5, 9000000000LL, 42, 12.7f};
    std::string xml = record.ToXml();
    EXPECT_NE(xml.find("  <appVersion>1.2 &lt;beta&gt; &amp; co</appVersion>\n  <noads>true</noads>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<isSoundsOn>false</isSoundsOn>"), std::string::npos);
    EXPECT_NE(xml.find("<highScore>-5</highScore>\n    <coins>9000000000</coins>\n    <level>42</level>\n"
                       "    <levelDuration>12.7</levelDuration>"),
              std::string::npos)
        << xml;
}

TEST(SaveContainer, RealsUseTheShortestFormThatReadsBack) {
    struct Case {
        // 12.7f is really about 12.6999998, but "12.7" already reads back to the same float, so no
        // more digits are written.
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"}, {12.7f, "12.7"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {1e-7f, "1e-07"},
                 {16777216.0f, "16777216"}, {INFINITY, "INF"}, {-INFINITY, "-INF"}, {NAN, "NaN"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SaveContainer::FloatToText(c.value), c.text);
        SaveContainer r;
        std::vector<std::string> w;
        std::string err;
        ASSERT_EQ(SaveContainer::FromXml(Doc("<progression><levelDuration>" + std::string(c.text) +
                                             "</levelDuration></progression>"), r, w, err),
                  SaveContainer::ReadResult::Ok);
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(r.progression.levelDuration));
        else EXPECT_EQ(r.progression.levelDuration, c.value) << c.text;
    }
}

TEST(SaveContainer, ReadsDocumentsIntoRecords) {
    std::vector<std::string> warnings;
    std::string err;
    SaveContainer r;
    // Byte-order mark, "1"/"0" booleans, an unknown element, missing elements keep defaults.
    ASSERT_EQ(SaveContainer::FromXml("\xEF\xBB\xBF" + Doc("<noads>1</noads><future>x</future><isFirstLaunch>0</isFirstLaunch>"
                                                          "<settings><isSoundsOn> false </isSoundsOn></settings>"
                                                          "<progression><coins>12</coins></progression>"),
                                     r, warnings, err),
              SaveContainer::ReadResult::Ok)
        << err;
    EXPECT_TRUE(r.noads);
    EXPECT_FALSE(r.isFirstLaunch);
    EXPECT_TRUE(r.isGdprAccepted) << "missing: default";
    EXPECT_FALSE(r.settings.isSoundsOn);
    EXPECT_TRUE(r.settings.isVibrationsOn);
    EXPECT_EQ(r.progression.coins, 12);
    EXPECT_EQ(r.progression.level, 1);
    EXPECT_TRUE(warnings.empty());

    // One value of the wrong form keeps its default and the rest of the file.
    ASSERT_EQ(SaveContainer::FromXml(Doc("<progression><coins>77</coins><level>abc</level><highScore>99999999999</highScore>"
                                         "</progression><noads>yes</noads>"),
                                     r, warnings, err),
              SaveContainer::ReadResult::Ok);
    EXPECT_EQ(r.progression.coins, 77);
    EXPECT_EQ(r.progression.level, 1);
    EXPECT_EQ(r.progression.highScore, 2147483647) << "held at the top, not reset";
    // The read before this one left `noads` true in the same record, so false shows that a read
    // starts from the defaults and not from what the record held.
    EXPECT_FALSE(r.noads);
    // Warnings follow the order of the record's fields, not that of the document, where <noads>
    // comes last and <level> before <highScore>.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "element <noads> holds \"yes\", which is not a boolean; the default is kept",
                            "element <progression/highScore> holds \"99999999999\", which is not a whole number from 0 to "
                            "2147483647; it is read as 2147483647",
                            "element <progression/level> holds \"abc\", which is not a number; the default is kept"}));

    // Positions are byte offsets from zero. The first text is 14 bytes long and fails at its end;
    // the second is 34 bytes long and fails on its last byte, 33.
    struct Bad {
        std::string text;
        const char* error;
    } bad[] = {
        {"not xml at all", "not an XML document (No document element found at byte 14)"},
        {"<SaveContainer><noads>true</noads>", "not an XML document (Start-end tags mismatch at byte 33)"},
        {"<Other/>", "the root element is <Other>, not <SaveContainer>"},
        {"", "not an XML document (No document element found at byte 0)"},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(SaveContainer::FromXml(b.text, r, warnings, err), SaveContainer::ReadResult::NotARecord) << b.text;
        EXPECT_EQ(err, b.error);
    }
}

TEST_F(SaveFixture, FirstLaunchMakesARecordAndWritesNothing) {
    Boot();
    ASSERT_TRUE(SaveManager::saveContainer);
    EXPECT_TRUE(SaveManager::saveContainer->isFirstLaunch);
    EXPECT_EQ(SaveManager::saveContainer->appVersion, TUNNIX_VERSION);
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 1);
    // A second of play without a save request must leave the folder empty, so a first launch that
    // is simply closed creates no file.
    RunSeconds(1);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_NEAR(SaveManager::saveContainer->progression.levelDuration, 1.0f, 1e-4f) << "grows with game time";
}

TEST_F(SaveFixture, SecondLaunchReadsTheFileAndClearsFirstLaunch) {
    // A default record still says it is the first launch, so it is the loading that must clear the
    // flag.
    SaveContainer old;
    old.appVersion = "0.0.1";
    old.progression.level = 7;
    dir.Write("Save.s", old.ToXml());
    Boot();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 7);
    EXPECT_FALSE(SaveManager::saveContainer->isFirstLaunch);
    EXPECT_EQ(SaveManager::saveContainer->appVersion, TUNNIX_VERSION);
    // Forced, because at time zero the throttle would refuse an ordinary save.
    ASSERT_TRUE(SaveManager::Save(true));
    EXPECT_NE(ReadFile(SavePath()).find("<isFirstLaunch>false</isFirstLaunch>"), std::string::npos);
    // The temporary file has been renamed to the save file, so none is left over.
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
}

TEST_F(SaveFixture, UnforcedSavesAreThrottledOnRealTime) {
    Boot();
    e->time().SetTimeScale(0.0f);  // the throttle runs on real time, not game time
    struct Step {
        double runSeconds;
        bool force;
        bool written;
        const char* why;
    } steps[] = {
        {1, false, false, "within 10 s of start (lastTimeSaved starts at 0)"},
        {9.5, false, true, "10.5 s: the window has passed"},
        {5, false, false, "15.5 s: 5 s after the last write"},
        {0, true, true, "forced saves always write and restart the window"},
        {9.9, false, false, "25.4 s: 9.9 s after the forced write"},
        {0.2, false, true, "25.6 s"},
    };
    for (const Step& s : steps) {
        // Time passes before the save is tried, so each row's seconds add to those of the rows
        // above.
        RunSeconds(s.runSeconds);
        EXPECT_EQ(SaveManager::Save(s.force), s.written) << s.why;
    }
    // The writes at 10.5, 15.5 and 25.6 seconds.
    EXPECT_EQ(Writes(), 3);
}

TEST_F(SaveFixture, DroppedChangesAreWrittenAtQuit) {
    Boot();
    SaveManager::saveContainer->progression.coins = 55;
    // The refusal is remembered as a dropped change, and quitting writes it although the window
    // has not passed.
    EXPECT_FALSE(SaveManager::Save(false));
    e->Quitting();
    EXPECT_NE(ReadFile(SavePath()).find("<coins>55</coins>"), std::string::npos);
    // Nothing dropped since: quitting again writes nothing more.
    int writes = Writes();
    // The write at quit cleared the dropped mark, so this call finds nothing to do.
    SaveManager::FlushDropped();
    EXPECT_EQ(Writes(), writes);
}

TEST_F(SaveFixture, TheWindowLosingTheFocusWritesTheSaveAtOnce) {
    // Through the platform's own event path: a focus change pushed into SDL's queue.
    std::string error;
    // The SDL library is opened at run time, so this has to succeed before the first SDL call
    // below.
    ASSERT_TRUE(engine::SdlLibrary::Open(error)) << error;
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    Letterbox letterbox(540, 960);
    WindowEvents events(e->app(), letterbox);
    Boot();
    RunSeconds(1.0);
    SaveManager::saveContainer->progression.coins = 77;
    // Leaves a dropped change behind, which is what the loss of focus has to write.
    EXPECT_FALSE(SaveManager::Save(false)) << "throttled: the change waits";
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    // Draining turns the queued event into a pause of the app, and the pause writes the dropped
    // change. No frame is stepped, so the file must be complete when this returns.
    events.Drain(e->input());
    ASSERT_TRUE(e->app().isPaused());
    EXPECT_NE(ReadFile(SavePath()).find("<coins>77</coins>"), std::string::npos) << "on disk before anything else happens";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(SaveFixture, AFailedWriteKeepsThePreviousFileAndRetriesAtQuit) {
    Boot();
    SaveManager::saveContainer->progression.level = 3;
    ASSERT_TRUE(SaveManager::Save(true));
    // A directory under the temporary name makes the write fail before the real file is touched.
    std::filesystem::create_directory(SavePath() + ".tmp");  // the temporary file cannot be made
    SaveManager::saveContainer->progression.level = 4;
    // A forced save that fails also counts as dropped, so the quit below tries again once the
    // obstacle is gone.
    EXPECT_FALSE(SaveManager::Save(true));
    auto errors = Logged("error");
    ASSERT_EQ(errors.size(), 1u);
    // `rfind` with position 0 tests for a prefix. The system's own error text follows it and is
    // not compared, as it may differ between platforms.
    EXPECT_EQ(errors[0].rfind("cannot write " + SavePath() + ": cannot create " + SavePath() + ".tmp: ", 0), 0u) << errors[0];
    EXPECT_NE(ReadFile(SavePath()).find("<level>3</level>"), std::string::npos) << "previous file intact";
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 4) << "the record is as it was";
    std::filesystem::remove(SavePath() + ".tmp");
    e->Quitting();
    EXPECT_NE(ReadFile(SavePath()).find("<level>4</level>"), std::string::npos);
}

TEST_F(SaveFixture, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    SaveContainer old;
    old.progression.coins = 10;
    dir.Write("Save.s", old.ToXml());
    // Cut off in the middle of a tag. Loading must neither read it nor complain about it.
    dir.Write("Save.s.tmp", "<SaveContainer><progression><coi");  // a crash mid-write
    Boot();
    EXPECT_EQ(SaveManager::saveContainer->progression.coins, 10);
    EXPECT_TRUE(Logged("error").empty());
}

TEST_F(SaveFixture, UnreadableFilesAreKeptAsideAndANewRecordStarts) {
    const char* damaged[] = {"garbage", "<SaveContainer><level>", "<Wrong/>"};
    int n = 0;
    for (const char* text : damaged) {
        ++n;
        // Copies from earlier rounds stay in the folder, so each round takes the next free number:
        // -1, -2, then -3.
        dir.Write("Save.s", text);
        StartEngine();
        Boot();
        ASSERT_TRUE(SaveManager::saveContainer);
        EXPECT_TRUE(SaveManager::saveContainer->isFirstLaunch) << "as on a first launch";
        // Moved, not copied: the old name is free until the new record is first saved.
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        std::string kept = SavePath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(ReadFile(kept), text) << "the player's file is kept byte for byte";
        auto errors = Logged("error");
        ASSERT_FALSE(errors.empty());
        // The log keeps the errors of earlier rounds too, so the last one belongs to this round.
        EXPECT_NE(errors.back().find("kept it as " + kept), std::string::npos) << errors.back();
    }
}

TEST_F(SaveFixture, ClearThenForcedSaveWritesDefaults) {
    Boot();
    SaveManager::saveContainer->progression.level = 12;
    // Puts the defaults back in memory but keeps the version stamp, as the expected record below
    // shows. The file changes with the save that follows.
    SaveManager::Clear();
    ASSERT_TRUE(SaveManager::Save(true));
    SaveContainer expected;
    expected.appVersion = TUNNIX_VERSION;
    EXPECT_EQ(ReadFile(SavePath()), expected.ToXml());
    ASSERT_FALSE(trace.empty());
    // The write is the last thing traced, so its line is at the end.
    const auto& save = trace.back();
    EXPECT_EQ(save["kind"], "save");
    EXPECT_EQ(save["path"], "Save.s");
    EXPECT_EQ(save["forced"], true);
    EXPECT_EQ(save["bytes"], expected.ToXml().size());
}

// Found by fuzzing: a carriage return in the version came back as a line break, and spaces at
// its ends vanished, so a record written and read back was not the same record.
TEST(SaveContainer, TheVersionTextSurvivesAWriteAndARead) {
    // XML readers turn a bare carriage return into a line feed, so it has to be written in escaped
    // form to come back. Outer blanks are trimmed on reading, and a version of blanks alone comes
    // back empty.
    struct Case {
        const char* version;
        const char* read;
    } cases[] = {{"1.0\r\nbeta\rx", "1.0\r\nbeta\rx"}, {" 1.2 ", "1.2"}, {"\t", ""}};
    for (const Case& c : cases) {
        SaveContainer r;
        r.appVersion = c.version;
        SaveContainer back;
        std::vector<std::string> w;
        std::string err;
        ASSERT_EQ(SaveContainer::FromXml(r.ToXml(), back, w, err), SaveContainer::ReadResult::Ok) << err;
        EXPECT_EQ(back.appVersion, c.read);
        // With the blanks gone after the first read, a second round has nothing left to change.
        SaveContainer again;
        ASSERT_EQ(SaveContainer::FromXml(back.ToXml(), again, w, err), SaveContainer::ReadResult::Ok);
        EXPECT_EQ(again.appVersion, back.appVersion) << "stable from the first read on";
    }
}

TEST(SaveContainer, NumbersMayCarryALeadingPlus) {
    struct Case {
        const char* level;        // the element's text
        int32_t read;             // the level read (1 = the default kept)
        const char* duration;
        float readDuration;
    } cases[] = {
        {"+3", 3, "+2.5", 2.5f},    // XML Schema allows one '+'
        {"+4", 4, "+.5", 0.5f},
        {"+-3", 1, "+-2", 0.0f},    // a sign after the sign is not a number
        {"++3", 1, "+INF", 0.0f},   // INF takes no '+'
        {"+", 1, "+NaN", 0.0f},
    };
    for (const Case& c : cases) {
        SaveContainer r;
        std::vector<std::string> w;
        std::string err;
        ASSERT_EQ(SaveContainer::FromXml(Doc(std::string("<progression><level>") + c.level + "</level><levelDuration>" +
                                             c.duration + "</levelDuration></progression>"), r, w, err),
                  SaveContainer::ReadResult::Ok);
        EXPECT_EQ(r.progression.level, c.read) << c.level;
        EXPECT_EQ(r.progression.levelDuration, c.readDuration) << c.duration;
        // A value equal to its default counts as refused, and each refusal gives one warning:
        // "+-3" with "+-2" gives two, "+3" with "+2.5" none. For this to work, no accepted value
        // in the table may equal its default.
        EXPECT_EQ(w.size(), size_t(c.read == 1) + size_t(c.readDuration == 0.0f)) << c.level << " " << c.duration;
    }
}

// Progress numbers out of their range (a hand edit, another build's bug) are held at the nearest
// valid value with a warning: a level below 1 would replay won levels, a level past the 32-bit
// range used to reset the player to level 1, and a negative balance would be shown and kept.
TEST(SaveContainer, ProgressOutOfRangeIsHeldAtTheNearestValidValue) {
    struct Case {
        const char* element;
        const char* text;
        // Each row sets one element; the other two columns hold the defaults, level 1 and zero for
        // the rest. The rows for 2^63 and one below it need exact integer reading: as a double,
        // both would be the same number.
        int64_t level, coins, highScore;  // what is read
        bool warns;
    } cases[] = {
        {"level", "-1", 1, 0, 0, true},
        {"level", "0", 1, 0, 0, true},
        {"level", "2147483647", 2147483647, 0, 0, false},   // the last level is a level
        {"level", "2147483648", 2147483647, 0, 0, true},    // 2^31
        {"level", "-99999999999999999999", 1, 0, 0, true},  // past even 64 bits
        {"level", "5.5", 5, 0, 0, true},                    // a real: taken toward zero
        {"level", "1e300", 2147483647, 0, 0, true},
        {"coins", "-5", 1, 0, 0, true},
        {"coins", "9223372036854775808", 1, 9223372036854775807, 0, true},  // 2^63
        {"coins", "9223372036854775807", 1, 9223372036854775807, 0, false},
        {"highScore", "2147483648", 1, 0, 2147483647, true},
        {"highScore", "-3", 1, 0, 0, true},
        {"level", "NaN", 1, 0, 0, true},                    // not a number at all: default
    };
    for (const Case& c : cases) {
        SaveContainer r;
        std::vector<std::string> w;
        std::string err;
        const std::string e = c.element;
        ASSERT_EQ(SaveContainer::FromXml(Doc("<progression><" + e + ">" + c.text + "</" + e + "></progression>"), r, w, err),
                  SaveContainer::ReadResult::Ok);
        EXPECT_EQ(r.progression.level, c.level) << e << "=" << c.text;
        EXPECT_EQ(r.progression.coins, c.coins) << e << "=" << c.text;
        EXPECT_EQ(r.progression.highScore, c.highScore) << e << "=" << c.text;
        // Stops here on a wrong count, because the first warning is read next.
        ASSERT_EQ(w.size(), size_t(c.warns)) << e << "=" << c.text;
        if (c.warns) {
            EXPECT_NE(w[0].find("<progression/" + e + ">"), std::string::npos) << w[0];
        }
    }
}

TEST(SaveContainer, AWinAtTheLastLevelStaysThere) {
    SaveContainer::Progression p;
    // The first win moves from one below the top to the top, and the second has nowhere to go.
    p.level = SaveContainer::Progression::lastLevel - 1;
    p.AdvanceLevel();
    EXPECT_EQ(p.level, SaveContainer::Progression::lastLevel);
    p.AdvanceLevel();
    EXPECT_EQ(p.level, SaveContainer::Progression::lastLevel) << "wrapped";
}

// A file that is there but cannot be read may hold the player's progress behind a passing
// fault: it must stay where it is, untouched, and the run must not write a new record over it.
TEST_F(SaveFixture, AFileThatCannotBeReadIsLeftAloneAndThisRunDoesNotSave) {
    struct Case {
        const char* what;
        // Puts one kind of obstacle at the save path. Opening a pipe could wait for a writer and a
        // read of /dev/zero would not end, so the kind of file has to be checked before reading.
        // The large file goes over the limit by the 15 bytes of its opening tag.
        std::function<void()> make;
        const char* cause;  // in the logged error
    } cases[] = {
        {"a directory", [&] { std::filesystem::create_directory(SavePath()); }, "it is a directory, not a file"},
#ifndef __EMSCRIPTEN__  // (the wasm build's file system, under node or in a browser, has no pipes)
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); }, "it is a pipe, not a file"},
#endif
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", SavePath()); },
         "it is a device, not a file"},
        {"larger than any save", [&] { dir.Write("Save.s", "<SaveContainer>" + std::string(SaveContainer::maxFileBytes, ' ')); },
         "it holds 1048591 bytes, more than the 1 MB such a file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last round left. A link is removed itself, not what it points to.
        std::filesystem::remove_all(SavePath());
        c.make();
        // Looks at the link itself and not at its target, so a link replaced by a plain file would
        // be noticed.
        const auto before = std::filesystem::symlink_status(SavePath()).type();
        // Cleared so that the single error expected below is this round's own.
        trace.clear();
        StartEngine();
        Boot();
        ASSERT_TRUE(SaveManager::saveContainer) << "the game still plays";
        auto errors = Logged("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("save file " + SavePath() + " cannot be read (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.cause), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("this run will not save"), std::string::npos) << errors[0];
        // Gives the refused save and the quit a change they could have written.
        SaveManager::saveContainer->progression.level = 9;
        EXPECT_FALSE(SaveManager::Save(true));
        e->Quitting();
        EXPECT_EQ(Writes(), 0);
        EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), before) << "left where it is";
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt-1")) << "not moved aside";
        EXPECT_EQ(Logged("error").size(), 1u) << "refused saves say nothing more";
    }
}

TEST_F(SaveFixture, TheTemporaryFileNeverFollowsALink) {
    Boot();
    dir.Write("victim.txt", "precious");
    // A writer that simply opened the temporary name would write through this link into the other
    // file.
    std::filesystem::create_symlink(dir / "victim.txt", SavePath() + ".tmp");
    SaveManager::saveContainer->progression.level = 5;
    ASSERT_TRUE(SaveManager::Save(true));
    EXPECT_EQ(ReadFile(dir / "victim.txt"), "precious") << "the link's target is not written";
    // Had the link itself been renamed into place, the save would now be a link.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
    EXPECT_NE(ReadFile(SavePath()).find("<level>5</level>"), std::string::npos);
    // Asks about the name itself; a plain `exists` would follow a link to its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SavePath() + ".tmp")));
}

TEST_F(SaveFixture, AMissingDataFolderIsReportedOnceNotAtEverySave) {
    dir.Write("file", "x");
    e->app().SetPersistentDataPath(dir / "file/sub");  // cannot be made: a file is in the way
    Boot();
    // With the quit below, saving is asked for four times, yet the log may hold two errors in all.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SaveManager::Save(true));
    e->Quitting();
    auto errors = Logged("error");
    ASSERT_EQ(errors.size(), 2u) << "the folder, then the saves it stops";
    EXPECT_NE(errors[0].find("cannot create the data folder"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("this run will not save"), std::string::npos) << errors[1];
}

// Whatever a field held that the record could not keep as it stood, the player's own text is
// kept as Save.s.corrupt-N before the first write brings the values in range.
TEST_F(SaveFixture, AFileWithValuesOutOfRangeIsCopiedAsideBeforeItIsWrittenBack) {
    struct Case {
        // Each row has one value the record cannot hold as written. Numbers out of range are held
        // and 5.5 is cut to 5, while text that is no number gives the default. Any of these means
        // a copy is kept.
        const char* progression;
        int64_t level, coins;  // what the run plays on with
    } cases[] = {
        {"<level>2147483648</level><coins>40</coins>", 2147483647, 40},
        {"<level>5.5</level><coins>40</coins>", 5, 40},
        {"<level>4</level><coins>9223372036854775808</coins>", 4, 9223372036854775807},
        {"<level>4</level><coins>-5</coins>", 4, 0},
        {"<level>4</level><coins>40</coins><highScore>2147483648</highScore>", 4, 40},
        {"<level>many</level><coins>40</coins>", 1, 40},  // dropped: the default
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string text = "<SaveContainer><progression>" + std::string(c.progression) + "</progression></SaveContainer>";
        dir.Write("Save.s", text);
        StartEngine();
        Boot();
        // Counted up once a round, since the copies stay in the folder.
        const std::string kept = SavePath() + ".corrupt-" + std::to_string(++n);
        EXPECT_EQ(ReadFile(kept), text) << c.progression;
        ASSERT_TRUE(SaveManager::saveContainer);
        EXPECT_EQ(SaveManager::saveContainer->progression.level, c.level) << c.progression;
        EXPECT_EQ(SaveManager::saveContainer->progression.coins, c.coins) << c.progression;
        // Unlike with a file that cannot be read, saving goes on here, because the original text
        // already has its copy.
        EXPECT_TRUE(SaveManager::Save(true)) << c.progression;
        EXPECT_EQ(SavedLevel(SavePath()), c.level) << "the file now holds the value in range";
    }
    // A file in range is not copied.
    StartEngine();
    Boot();
    // The last round wrote its values back in range, so this launch has no cause for a copy
    // numbered 7.
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt-" + std::to_string(n + 1)));
}

// With Save.s.corrupt-1 to -999 all taken there is nowhere to keep the player's file: it stays
// as it is, and this run does not save over it.
TEST_F(SaveFixture, WithNoFreeNameForACopyTheFileIsLeftAloneAndTheRunDoesNotSave) {
    for (int i = 1; i <= SaveManager::kMaxCorruptCopies; ++i) dir.Write("Save.s.corrupt-" + std::to_string(i), "x");
    // Two ways to need a copy: text that is no record at all, and a record with a level past the
    // range.
    const std::string cases[] = {"not a save at all", "<SaveContainer><progression><level>2147483648</level></progression></SaveContainer>"};
    for (const std::string& text : cases) {
        dir.Write("Save.s", text);
        StartEngine();
        Boot();
        ASSERT_TRUE(SaveManager::saveContainer);
        EXPECT_FALSE(SaveManager::Save(true)) << text;
        // The refused save must not come back as a dropped change to be written later.
        SaveManager::FlushDropped();
        EXPECT_EQ(ReadFile(SavePath()), text) << "the player's file is untouched";
        // The highest number is checked because it is the one that a search running out of names
        // might overwrite.
        EXPECT_EQ(ReadFile(SavePath() + ".corrupt-999"), "x");
        auto errors = Logged("error");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Save.s.corrupt-1 to -999 are all taken"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("it is left as it is and this run will not save"), std::string::npos) << errors.back();
    }
}

// A Save.s that is a symbolic link stays one, and the file it names gets every write.
TEST_F(SaveFixture, ASymlinkedSaveStaysALinkAndItsTargetIsUpdated) {
    std::filesystem::create_directory(dir / "elsewhere");
    SaveContainer old;
    old.progression.level = 3;
    // The real file lies in another folder, so a temporary file made beside the link would be in
    // the wrong place.
    dir.Write("elsewhere/real.s", old.ToXml());
    std::filesystem::create_symlink(dir / "elsewhere/real.s", SavePath());
    Boot();
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 3);
    SaveManager::saveContainer->progression.level = 4;
    // A rename onto the link's own name would replace the link, so the new file has to be put in
    // place at its target.
    ASSERT_TRUE(SaveManager::Save(true));
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath())) << "not replaced by a plain file";
    EXPECT_EQ(SavedLevel(dir / "elsewhere/real.s"), 4);
    SaveManager::saveContainer->progression.level = 5;
    // Saves a second time, in case the first write had cut the tie between the link and its
    // target.
    ASSERT_TRUE(SaveManager::Save(true));
    EXPECT_EQ(SavedLevel(SavePath()), 5) << "read through the link, every time";
    // The temporary file is looked for beside the target, where a finished save must leave none.
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere/real.s.tmp"));
}
