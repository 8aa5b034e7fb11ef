// Analytics events: the level gate, the level-duration score, the local backend's files.

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/Loader.h"
#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/SdkManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Vorrel;
using namespace Vorrel::Analytics;

namespace {

// Flattens each call to one line of text, so a single vector shows the order across event kinds. A
// score is appended as the last word, which tells the scored overload ("Start Level12 0") from the
// plain one ("Start tutorial").
struct RecordingSdk : AnalyticsSdk {
    std::vector<std::string> events;
    // A count rather than a flag, so that a repeated start shows.
    int initialized = 0;
    void Initialize() override { ++initialized; }
    void ProgressionEvent(ProgressionStatus s, const std::string& p) override {
        events.push_back(std::string(ProgressionStatusName(s)) + " " + p);
    }
    void ProgressionEvent(ProgressionStatus s, const std::string& p, int score) override {
        events.push_back(std::string(ProgressionStatusName(s)) + " " + p + " " + std::to_string(score));
    }
    void DesignEvent(const std::string& name) override { events.push_back("design " + name); }
};

// The backend is registered by address and lives in the fixture, so the destructor unregisters it
// before the members go. The save record is static too: each test gets a new one and drops it
// afterwards, so no level or duration carries over.
struct AnalyticsTest : ::testing::Test {
    TempDir dir;
    engine::Engine e;
    RecordingSdk sdk;
    AnalyticsTest() {
        e.app().SetPersistentDataPath(dir.path.string());
        SaveManager::NewContainer();
        AnalyticsSdk::SetInstance(&sdk);
    }
    ~AnalyticsTest() override {
        AnalyticsSdk::SetInstance(nullptr);
        SaveManager::saveContainer.reset();
    }
    // Moves the level clock by hand. Scores are read from this field, so no frames need to run.
    void Play(float seconds) { SaveManager::saveContainer->progression.levelDuration += seconds; }
};

}  // namespace

// Start clears the duration before it sends, so the 3 s of menus give a score of 0. Fractions are
// cut, not rounded: 12.7 s scores 12 and 8.2 s scores 8.
TEST_F(AnalyticsTest, ScoresAreWholeSecondsSinceTheLastStartOrCompletion) {
    SaveManager::saveContainer->progression.level = 12;
    Play(3.0f);  // menus before the first start do not count
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Start);
    Play(12.7f);
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Fail);
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Start);
    Play(8.2f);
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Complete);
    EXPECT_EQ(sdk.events, (std::vector<std::string>{"Start Level12 0", "Fail Level12 12", "Start Level12 0",
                                                    "Complete Level12 8"}));
    // An exact comparison holds because Complete sets the duration back to zero after reading it.
    EXPECT_EQ(SaveManager::saveContainer->progression.levelDuration, 0.0f);
}

// The limit is inclusive: level 30 still reports and level 31 does not. The saved level decides
// for design and named progression events as well, though neither carries a level number.
TEST_F(AnalyticsTest, NothingIsSentPastLevel30) {
    SaveManager::saveContainer->progression.level = 30;
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Complete);
    AnalyticsManager::NewDesignEvent("shop");
    AnalyticsManager::NewProgressionEvent(ProgressionStatus::Start, "tutorial");
    EXPECT_EQ(sdk.events, (std::vector<std::string>{"Complete Level30 0", "design shop", "Start tutorial"}));
    sdk.events.clear();
    SaveManager::saveContainer->progression.level = 31;
    Play(5.0f);
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Start);
    AnalyticsManager::NewDesignEvent("shop");
    AnalyticsManager::NewProgressionEvent(ProgressionStatus::Start, "tutorial");
    EXPECT_TRUE(sdk.events.empty());
    // A Start within the limit would have cleared these 5 seconds. Past it the call leaves the
    // save record alone as well as sending nothing.
    EXPECT_EQ(SaveManager::saveContainer->progression.levelDuration, 5.0f) << "no reset past the gate";
}

// With no instance set, events go to the local backend, which writes each one both to the trace
// and as a line of analytics.jsonl.
TEST_F(AnalyticsTest, LocalBackendWritesTheFileAndTheTrace) {
    AnalyticsSdk::SetInstance(nullptr);
    std::vector<nlohmann::json> trace;
    e.trace().listener = [&](const nlohmann::json& l) { trace.push_back(l); };
    SDKs::Manager::Initialize();
    EXPECT_FALSE(SDKs::Manager::CallCrossPromoSuccesfully());
    SaveManager::saveContainer->progression.level = 2;
    Play(4.5f);
    AnalyticsManager::LevelProgressionEvent(ProgressionStatus::Fail);
    AnalyticsManager::NewDesignEvent("opened_settings");
    // Exactly two lines: starting the SDKs and asking for the cross promo leave none of their own,
    // so the indexes below match the two events sent.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["kind"], "analytics");
    EXPECT_EQ(trace[0]["name"], "Level2");
    EXPECT_EQ(trace[0]["status"], "Fail");
    EXPECT_EQ(trace[0]["progression"], "Level2");
    // 4.5 seconds cut to whole seconds.
    EXPECT_EQ(trace[0]["score"], 4);
    EXPECT_EQ(trace[0]["event"], "progression");
    EXPECT_EQ(trace[1]["event"], "design");
    EXPECT_EQ(trace[1]["name"], "opened_settings");
    EXPECT_FALSE(trace[1].contains("status"));
    std::string file = ReadFile(dir / "analytics.jsonl");
    auto first = nlohmann::json::parse(file.substr(0, file.find('\n')));
    EXPECT_EQ(first["event"], "progression");
    EXPECT_EQ(first["name"], "Level2");
    EXPECT_EQ(first["score"], 4);
    // Counting newlines shows that the last line is terminated too, so a later append starts
    // cleanly.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
}

// A run killed (or a disk filled) mid-line leaves a partial line; the next event must not be glued
// onto it, or both lines are lost to a reader.
TEST_F(AnalyticsTest, AnAppendAfterACutLineStartsOnAFreshLine) {
    AnalyticsSdk::SetInstance(nullptr);
    // One whole line, then one cut off without its newline, as an interrupted write leaves it.
    dir.Write("analytics.jsonl", "{\"event\":\"design\",\"name\":\"a\"}\n{\"event\":\"des");
    AnalyticsManager::NewDesignEvent("b");
    AnalyticsManager::NewDesignEvent("c");
    std::string file = ReadFile(dir / "analytics.jsonl");
    std::vector<std::string> lines;
    // Collects only pieces that end in a newline; an unterminated tail would be dropped and the
    // count would fall short.
    for (size_t start = 0, end; (end = file.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(file.substr(start, end - start));
    // The four are the whole line, the cut line, b and c. A newline put before every append, not
    // just after a cut line, would add an empty fifth line between b and c.
    ASSERT_EQ(lines.size(), 4u) << file;
    EXPECT_EQ(lines[1], "{\"event\":\"des") << "the cut line is left as it was, alone";
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "b");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "c");
}

TEST_F(AnalyticsTest, AFullDiskIsOneWarningNotSilence) {
    AnalyticsSdk::SetInstance(nullptr);
    // On Linux /dev/full opens normally but fails every write with "no space", so the failure
    // comes from the write and not from opening the file.
    std::filesystem::create_symlink("/dev/full", dir / "analytics.jsonl");
    std::vector<std::string> warnings;
    e.log().echoProblems = false;
    e.log().AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    AnalyticsManager::NewDesignEvent("a");
    AnalyticsManager::NewDesignEvent("b");
    // Both events fail to be written, yet only the first failure is reported, so a full disk does
    // not flood the log.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "analytics: cannot append to " + (dir / "analytics.jsonl") + ": No space left on device");
}

// The level-complete event comes from the SDK side listening to the hub, not from core/: once the
// boot has started the SDKs, a victory reports the level just won (ahead of the level manager,
// which moves the saved level on in the same raise), a defeat reports nothing here (the screens
// send the fail event), and booting twice does not subscribe twice.
TEST_F(AnalyticsTest, AfterTheBootAVictoryOnTheHubSendsOneCompleteEventForTheLevelWon) {
    SDKs::Manager::ListenToBoot();
    SDKs::Manager::ListenToBoot();
    ASSERT_NE(Loader::crossPromoShown, nullptr);
    EXPECT_FALSE(Loader::crossPromoShown());
    GameManager::OnGameEnd.Raise(true);
    EXPECT_TRUE(sdk.events.empty()) << "nothing listens before the SDKs start";
    Loader::OnLoadGameScene.Raise();
    Loader::OnLoadGameScene.Raise();  // a second boot (a game scene opened first)
    // Two boots through one subscription give 2. Had the second ListenToBoot subscribed again,
    // each boot would initialize twice and this would be 4.
    EXPECT_EQ(sdk.initialized, 2);
    SaveManager::saveContainer->progression.level = 7;
    auto& levels = engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    GameManager::OnGameEnd.Add(&levels, &LevelManager::OnGameEnd);  // as its Start does
    GameManager::OnGameEnd.Raise(true);
    // One entry shows that the second boot added no second hub handler. Level7 shows that the
    // level was read before the level manager moved it to 8; the other order would report Level8.
    EXPECT_EQ(sdk.events, (std::vector<std::string>{"Complete Level7 0"}));
    EXPECT_EQ(SaveManager::saveContainer->progression.level, 8);
    GameManager::OnGameEnd.Raise(false);
    EXPECT_EQ(sdk.events.size(), 1u);
    // The events outlive this test, while the level manager dies with the fixture's engine. A
    // handler left behind would be called on a destroyed object or send events in a later test.
    GameManager::OnGameEnd.Remove(&levels, &LevelManager::OnGameEnd);
    GameManager::OnGameEnd.Remove(&AnalyticsManager::GameManager_OnGameEnd);
    Loader::OnLoadGameScene.Remove(&SDKs::Manager::Initialize);
    Loader::crossPromoShown = nullptr;
}
