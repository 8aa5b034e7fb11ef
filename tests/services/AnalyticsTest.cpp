// Analytics events: the level gate, the level-duration score, the local backend's files.

#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "services/AnalyticsManager.h"
#include "services/SdkManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Vorrel;
using namespace Vorrel::Analytics;

namespace {

struct RecordingSdk : AnalyticsSdk {
    std::vector<std::string> events;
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
    void Play(float seconds) { SaveManager::saveContainer->progression.levelDuration += seconds; }
};

}  // namespace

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
    EXPECT_EQ(SaveManager::saveContainer->progression.levelDuration, 0.0f);
}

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
    EXPECT_EQ(SaveManager::saveContainer->progression.levelDuration, 5.0f) << "no reset past the gate";
}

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
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["kind"], "analytics");
    EXPECT_EQ(trace[0]["name"], "Level2");
    EXPECT_EQ(trace[0]["status"], "Fail");
    EXPECT_EQ(trace[0]["progression"], "Level2");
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
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
}
