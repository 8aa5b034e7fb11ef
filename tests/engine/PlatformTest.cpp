// Random numbers, the data folder, links and the log's routing.

#include "engine/scene/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace engine;

// Checks the engine's services that touch the platform: seeded random numbers, the folder for
// saved data, opening web links and the routing of log lines. Links and log lines are watched from
// outside, by a trace listener that collects JSON entries, a log listener, and in one test a fake
// opener script found through PATH. That test saves PATH and both standard streams before it
// borrows them, and puts them back before its expectations run.
TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One differing draw in the hundred is enough, since two seeds may still agree at single
        // positions.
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
    // The range holds 99 - 30 = 69 integers, so 2000 draws give each about 29 chances; the fixed
    // seed makes the outcome the same on every run.
    EXPECT_EQ(seen.size(), 69u) << "every value of [30, 99) comes up";
    // A range with no room, empty or reversed, gives its minimum.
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
    // Must run before the getter below, because reading the path is what creates the folder and
    // its missing parent.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(e.app().persistentDataPath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const char* home = std::getenv("HOME");
    // Copied because the setenv calls below may invalidate the pointer getenv gave.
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
    // Two links make three entries: one for each link, and a log line that follows the refused
    // one.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["kind"], "link");
    EXPECT_EQ(trace[0]["url"], "https://example.org/store?id=1&x=$(rm -rf /)");
    EXPECT_FALSE(trace[0].contains("refused"));
    EXPECT_EQ(trace[1]["url"], "file:///etc/passwd");
    EXPECT_EQ(trace[1]["refused"], true);
    EXPECT_EQ(trace[2]["kind"], "log");
    EXPECT_EQ(trace[2]["text"], "refused to open link \"file:///etc/passwd\": only http and https links are opened");
}

// A link opener that talks on both streams and stays until the test lets it go: the game must
// neither wait for it nor let its words into its own output (a `--trace -` is JSON lines).
TEST(Application, LinkOpenersRunBesideTheFrameLoopAndStayOutOfItsOutput) {
    TempDir dir;
    // Prints on both streams first, then writes its argument, then waits for the gate. The wait
    // ends by itself after about 200 * 0.05 s = 10 s, so the script cannot outlive a failed test
    // for long.
    dir.Write("xdg-open", "#!/bin/sh\necho opener-says-hi\necho opener-complains >&2\necho \"$1\" > \"" +
                              dir / "opened" + "\"\nn=0\nwhile [ ! -e \"" + dir / "gate" +
                              "\" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n");
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path.string() + ":" + savedPath).c_str(), 1);

    Engine e;
    e.app().SetHeadless(false);
    // Empties the buffers while they still lead to the real streams, or earlier text would land in
    // the file that must stay empty.
    fflush(stdout);
    fflush(stderr);
    const int out = dup(1), err = dup(2);
    const int sink = open((dir / "ours").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(sink, 1);
    dup2(sink, 2);
    e.app().OpenURL("https://example.org/game");
    const size_t pendingRightAfter = e.app().pendingLinkOpeners();
    for (int i = 0; i < 100 && !std::filesystem::exists(dir / "opened"); ++i) usleep(20000);
    std::ofstream(dir / "gate") << "go";
    for (int i = 0; i < 200 && e.app().pendingLinkOpeners() > 0; ++i) {
        e.StepHeadless();  // each frame reaps openers that have ended
        usleep(20000);
    }
    fflush(stdout);
    fflush(stderr);
    // Restored before the expectations, so that their messages reach the real output.
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    close(sink);
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(pendingRightAfter, 1u) << "OpenURL returned while the opener still ran";
    EXPECT_EQ(ReadFile(dir / "opened"), "https://example.org/game\n") << "the link is one argument";
    EXPECT_EQ(e.app().pendingLinkOpeners(), 0u) << "the ended opener was reaped by the frame loop";
    EXPECT_EQ(ReadFile(dir / "ours"), "") << "nothing of the opener reached the game's streams";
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
    // The listener was removed before the third line, so it holds two while the trace holds three.
    EXPECT_EQ(got, (std::vector<std::string>{"info hello", "warning careful"}));
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[2]["name"], "error");
    EXPECT_EQ(trace[2]["text"], "bad");
}
