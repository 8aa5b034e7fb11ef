// Sequences: when each wait resumes, who stops them, errors, waiting for another, pooled frames.

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceFramePool.h"
#include "engine/sequence/SequenceHandle.h"
#include "engine/sequence/SequenceRunner.h"
#include "engine/sequence/SequenceWaits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {};

// Sets a flag when destroyed: shows that a stopped sequence's locals were destroyed.
struct Sentinel {
    bool* flag;
    ~Sentinel() { *flag = true; }
};

long FrameNow() { return Engine::Instance->time().frameCount(); }

enum class Kind { Frame, Game, Real };

// Notes the frame it starts in and the frame its one wait returns in.
Sequence WaitOnce(Kind kind, float seconds, std::vector<long>* frames) {
    frames->push_back(FrameNow());
    switch (kind) {
        case Kind::Frame: co_await NextFrame(); break;
        case Kind::Game: co_await WaitSeconds(seconds); break;
        case Kind::Real: co_await WaitRealSeconds(seconds); break;
    }
    frames->push_back(FrameNow());
}

// Counts frames until stopped; its local Sentinel reports the frame's destruction.
Sequence Forever(int* ticks, bool* destroyed) {
    Sentinel s{destroyed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

// A tiny world at 60 frames per second with one host component; problems are recorded.
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        e.log().echoProblems = false;
        e.log().AddListener([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) problems.emplace_back(text);
        });
        host = &GameObject::Create("host").AddComponent<Host>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.StepHeadless();
    }
    // Declared before the engine: sequences still running at the end write to them while the
    // engine tears down.
    int ticks = 0;
    bool destroyed = false;
    std::vector<std::string> problems;
    Engine e;
    Host* host = nullptr;
};

}  // namespace

struct WaitCase {
    const char* name;
    Kind kind;
    float seconds;
    float timeScale;
    long frames;  // frames stepped until the wait returns; -1: not within 300 frames
};

TEST_F(SequenceTest, ResumeFramePerWaitKind) {
    const WaitCase cases[] = {
        {"one frame", Kind::Frame, 0, 1, 1},
        {"one frame under time scale 0", Kind::Frame, 0, 0, 1},
        {"zero seconds resumes next frame", Kind::Game, 0.0f, 1, 1},
        {"negative seconds resumes next frame", Kind::Game, -1.0f, 1, 1},
        {"less than a frame resumes next frame", Kind::Game, 0.01f, 1, 1},
        {"exactly 30 frame steps", Kind::Game, 0.5f, 1, 30},
        {"a bit more than 30 steps takes one more", Kind::Game, 0.501f, 1, 31},
        {"half speed doubles the frames", Kind::Game, 0.5f, 0.5f, 60},
        {"time scale 0: game time never passes", Kind::Game, 0.1f, 0, -1},
        {"real time ignores time scale 0", Kind::Real, 0.5f, 0, 30},
        {"real time at normal speed", Kind::Real, 0.25f, 1, 15},
        {"real time zero resumes next frame", Kind::Real, 0.0f, 0, 1},
    };
    Step(3);  // not at time 0: waits are relative to when they begin
    for (const WaitCase& c : cases) {
        e.time().SetTimeScale(c.timeScale);
        std::vector<long> frames;
        SequenceHandle h = host->StartSequence(WaitOnce(c.kind, c.seconds, &frames));
        ASSERT_EQ(frames.size(), 1u) << c.name << ": the first step runs inside StartSequence";
        const long start = frames[0];
        for (int i = 0; i < 300 && frames.size() < 2; ++i) Step();
        if (c.frames < 0) {
            EXPECT_EQ(frames.size(), 1u) << c.name;
            EXPECT_TRUE(h.running()) << c.name;
            host->StopSequence(h);
        } else {
            ASSERT_EQ(frames.size(), 2u) << c.name;
            EXPECT_EQ(frames[1] - start, c.frames) << c.name;
            EXPECT_FALSE(h.running()) << c.name;
        }
    }
    EXPECT_EQ(SequenceRunner::Current()->count(), 0u);
}

// What stops a sequence: the owner's object deactivated (itself or a parent), the component or
// object destroyed, a stop by handle or all. Disabling the component alone does not.
struct StopCase {
    const char* name;
    void (*act)(GameObject& parent, GameObject& self, Host& host, SequenceHandle h);
    bool stops;
};

TEST_F(SequenceTest, WhatStopsASequence) {
    const StopCase cases[] = {
        {"deactivate its object", [](GameObject&, GameObject& o, Host&, SequenceHandle) { o.SetActive(false); }, true},
        {"deactivate a parent", [](GameObject& p, GameObject&, Host&, SequenceHandle) { p.SetActive(false); }, true},
        {"destroy the component", [](GameObject&, GameObject&, Host& c, SequenceHandle) { DestroyImmediate(c); }, true},
        {"destroy the object (end of frame)", [](GameObject&, GameObject& o, Host&, SequenceHandle) { Destroy(o); }, true},
        {"destroy the parent", [](GameObject& p, GameObject&, Host&, SequenceHandle) { DestroyImmediate(p); }, true},
        {"stop by handle", [](GameObject&, GameObject&, Host& c, SequenceHandle h) { c.StopSequence(h); }, true},
        {"stop all", [](GameObject&, GameObject&, Host& c, SequenceHandle) { c.StopAllSequences(); }, true},
        {"disable the component only", [](GameObject&, GameObject&, Host& c, SequenceHandle) { c.SetEnabled(false); }, false},
        {"stop by another component's handle call", [](GameObject& p, GameObject&, Host&, SequenceHandle h) {
             p.GetComponent<Host>()->StopSequence(h);
         }, false},
    };
    for (const StopCase& c : cases) {
        GameObject& parent = GameObject::Create("parent");
        const Ref<GameObject> parentRef = &parent;
        parent.AddComponent<Host>();
        GameObject& self = GameObject::Create("self", &parent.transform());
        Host& owner = self.AddComponent<Host>();
        int ticks = 0;
        bool destroyed = false;
        SequenceHandle h = owner.StartSequence(Forever(&ticks, &destroyed));
        Step();
        ASSERT_EQ(ticks, 2) << c.name;
        c.act(parent, self, owner, h);
        Step(2);
        if (c.stops) {
            EXPECT_TRUE(destroyed) << c.name << ": the frame and its locals are destroyed";
            EXPECT_FALSE(h.running()) << c.name;
            EXPECT_LE(ticks, 3) << c.name;
        } else {
            EXPECT_EQ(ticks, 4) << c.name;
            EXPECT_TRUE(h.running()) << c.name;
        }
        if (parentRef) DestroyImmediate(*parentRef);
        EXPECT_TRUE(destroyed) << c.name;
    }
    EXPECT_EQ(SequenceRunner::Current()->count(), 0u);
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefused) {
    GameObject& o = GameObject::Create("sleeper");
    Host& h = o.AddComponent<Host>();
    o.SetActive(false);
    const size_t frames = SequenceFramePool::Get().liveFrames();
    SequenceHandle handle = h.StartSequence(Forever(&ticks, &destroyed));
    EXPECT_FALSE(handle);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(SequenceFramePool::Get().liveFrames(), frames);  // the unstarted routine was freed
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("sleeper"), std::string::npos);
    // A disabled component on an active object may start sequences.
    o.SetActive(true);
    h.SetEnabled(false);
    EXPECT_TRUE(h.StartSequence(Forever(&ticks, &destroyed)).running());
}

Sequence StopsItself(Component* host, int* after) {
    host->gameObject().SetActive(false);
    ++*after;  // the rest of this step still runs
    co_await NextFrame();
    ++*after;
}

TEST_F(SequenceTest, SequenceDeactivatingItsOwnObjectRunsToItsWaitThenEnds) {
    int after = 0;
    SequenceHandle h = host->StartSequence(StopsItself(host, &after));
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(h.running());
    Step(2);
    EXPECT_EQ(after, 1);
}

Sequence Throws(int* steps) {
    ++*steps;
    co_await NextFrame();
    ++*steps;
    throw std::runtime_error("bad step");
}

TEST_F(SequenceTest, ExceptionIsLoggedAndEndsOnlyThatSequence) {
    int steps = 0;
    SequenceHandle bad = host->StartSequence(Throws(&steps));
    SequenceHandle good = host->StartSequence(Forever(&ticks, &destroyed));
    Step(3);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
    EXPECT_EQ(ticks, 4);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Host"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"host\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("bad step"), std::string::npos) << problems[0];

    // Thrown in the first step, inside StartSequence: logged there, the caller goes on.
    auto early = []() -> Sequence {
        throw std::runtime_error("early");
        co_return;
    };
    SequenceHandle h;
    EXPECT_NO_THROW(h = host->StartSequence(early()));
    EXPECT_FALSE(h.running());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[1].find("early"), std::string::npos) << problems[1];
}

Sequence Child(std::string* log, float seconds) {
    *log += "c";
    co_await WaitSeconds(seconds);
    *log += "C" + std::to_string(FrameNow());
}

Sequence Parent(Component* on, std::string* log, float seconds) {
    *log += "p";
    SequenceHandle child = on->StartSequence(Child(log, seconds));
    co_await child;
    *log += "P" + std::to_string(FrameNow());
    co_await child;  // already over: goes on at once
    *log += "!";
}

TEST_F(SequenceTest, WaitingForAnotherSequence) {
    std::string log;
    const long f0 = FrameNow();
    host->StartSequence(Parent(host, &log, 0.05f));  // the child ends 3 frames later
    Step(4);
    const std::string end = std::to_string(f0 + 3);
    EXPECT_EQ(log, "pcC" + end + "P" + end + "!") << "the waiter resumes in the frame the child ends";

    // A stopped child wakes its waiter on the next frame.
    log.clear();
    Host& other = GameObject::Create("other").AddComponent<Host>();
    host->StartSequence(Parent(&other, &log, 10.0f));
    Step();
    other.StopAllSequences();
    const std::string next = std::to_string(FrameNow() + 1);
    Step(2);
    EXPECT_EQ(log, "pcP" + next + "!");
}

Sequence Inner(std::string* log, int frames) {
    *log += "i";
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    *log += "I" + std::to_string(FrameNow());
}

Sequence Outer(std::string* log) {
    co_await Inner(log, 2);  // started on the same component, awaited
    *log += "O" + std::to_string(FrameNow());
    co_await Inner(log, 0);  // ends inside its first step: no frame lost
    *log += "!" + std::to_string(FrameNow());
}

TEST_F(SequenceTest, AwaitingASequenceValueRunsItAsAChild) {
    std::string log;
    const long f = FrameNow();
    host->StartSequence(Outer(&log));
    EXPECT_EQ(log, "i");
    Step(3);
    const std::string end = std::to_string(f + 2);
    EXPECT_EQ(log, "iI" + end + "O" + end + "iI" + end + "!" + end);
    // Children belong to the component too: deactivating it stops both.
    log.clear();
    host->StartSequence(Outer(&log));
    host->gameObject().SetActive(false);
    EXPECT_EQ(SequenceRunner::Current()->count(), 0u);
}

Sequence Counter(int* n) {
    ++*n;
    co_await NextFrame();
    ++*n;
}

TEST_F(SequenceTest, StartedDuringThePhaseWaitsForTheNextFrame) {
    // A sequence started from a resumed one runs its first step at once but is not resumed again
    // in the same phase.
    int n = 0;
    auto spawner = [](Component* on, int* n) -> Sequence {
        co_await NextFrame();
        on->StartSequence(Counter(n));
    };
    host->StartSequence(spawner(host, &n));
    Step();
    EXPECT_EQ(n, 1);
    Step();
    EXPECT_EQ(n, 2);
}

TEST_F(SequenceTest, StaleHandlesAreHarmless) {
    int n = 0;
    SequenceHandle done = host->StartSequence(Counter(&n));
    Step();
    EXPECT_FALSE(done.running());
    // The slot is reused by the next start; the old handle must not name the new sequence.
    SequenceHandle live = host->StartSequence(Forever(&ticks, &destroyed));
    EXPECT_EQ(live.slot, done.slot);
    host->StopSequence(done);
    SequenceRunner::Current()->Stop(done);
    host->StopSequence(SequenceHandle{});
    EXPECT_TRUE(live.running());
}

TEST(SequenceEngines, HandleFromAGoneEngineIsNotRunning) {
    SequenceHandle old;
    int ticks = 0;
    bool destroyed = false;
    {
        Engine e;
        Host& h = GameObject::Create("h").AddComponent<Host>();
        old = h.StartSequence(Forever(&ticks, &destroyed));
        EXPECT_TRUE(old.running());
    }
    Engine e;
    Host& h = GameObject::Create("h").AddComponent<Host>();
    SequenceHandle fresh = h.StartSequence(Forever(&ticks, &destroyed));
    EXPECT_EQ(fresh.slot, old.slot);
    EXPECT_FALSE(old.running());
}

TEST_F(SequenceTest, SteadyStateFramesComeFromThePool) {
    int n = 0;
    auto churn = [&] {
        for (int i = 0; i < 200; ++i) host->StartSequence(Counter(&n));
        Step();
    };
    churn();  // warm up: the pool and the slot lists grow here
    const uint64_t heap = SequenceFramePool::Get().heapAllocations();
    for (int round = 0; round < 20; ++round) churn();
    EXPECT_EQ(SequenceFramePool::Get().heapAllocations(), heap);
    EXPECT_EQ(n, 21 * 400);  // each round: 200 first steps, then 200 resumes to the end
    EXPECT_EQ(SequenceRunner::Current()->count(), 0u);
}
