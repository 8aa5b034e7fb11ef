// Random numbers, the data folder, links and the log's routing.

#include "engine/scene/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace engine;

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = a.Range(30, 99);
        ASSERT_GE(r, 30);
        ASSERT_LT(r, 99) << "integer ranges exclude the maximum";
        seen.insert(r);
        float f = a.Range(0.75f, 1.25f);
        ASSERT_GE(f, 0.75f);
        ASSERT_LE(f, 1.25f);
        glm::quat q = a.rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 69u) << "every value of [30, 99) comes up";
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, RotationsCoverTheSphereEvenly) {
    Random r(7);
    glm::vec3 mean(0.0f);
    const int n = 20000;
    for (int i = 0; i < n; ++i) mean += r.rotation() * glm::vec3(0, 0, 1);
    mean /= float(n);
    EXPECT_LT(glm::length(mean), 0.03f) << "rotated forward vectors average out";
}

TEST(Application, DataFolderIsMadeOnFirstUse) {
    TempDir dir;
    Engine e;
    std::string folder = dir / "nested/data";
    e.app().SetPersistentDataPath(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(e.app().persistentDataPath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Application::DefaultDataPath(), "/xdg/tunnix");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Application::DefaultDataPath(), "/home/player/.local/share/tunnix");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(Application, LinksAreTracedAndOnlyWebLinksAreOpened) {
    Engine e;
    e.log().echoProblems = false;
    std::vector<nlohmann::json> trace;
    e.trace().listener = [&](const nlohmann::json& l) { trace.push_back(l); };
    e.app().SetHeadless(true);
    e.app().OpenURL("https://example.org/store?id=1&x=$(rm -rf /)");
    e.app().OpenURL("file:///etc/passwd");
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["kind"], "link");
    EXPECT_EQ(trace[0]["url"], "https://example.org/store?id=1&x=$(rm -rf /)");
    EXPECT_EQ(trace[2]["kind"], "log");
    EXPECT_EQ(trace[2]["text"], "refused to open link \"file:///etc/passwd\": only http and https links are opened");
}

TEST(Log, LinesReachListenersAndTheTraceWithTheirLevel) {
    Engine e;
    e.log().echoProblems = false;
    std::vector<std::string> got;
    int id = e.log().AddListener([&](LogLevel l, std::string_view t) { got.push_back(std::string(LogLevelName(l)) + " " + std::string(t)); });
    std::vector<nlohmann::json> trace;
    e.trace().listener = [&](const nlohmann::json& l) { trace.push_back(l); };
    Log::Info("hello");
    Log::Warning("careful");
    e.log().RemoveListener(id);
    Log::Error("bad");
    EXPECT_EQ(got, (std::vector<std::string>{"info hello", "warning careful"}));
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[2]["name"], "error");
    EXPECT_EQ(trace[2]["text"], "bad");
}
