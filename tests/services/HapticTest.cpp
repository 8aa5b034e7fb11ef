// Haptics: the vibration switch, the throttle (strictly later than last + delay, shared by
// every kind, moving while vibrations are off) and the local backend's trace.

#include "ServicesFixture.h"

#include "services/HapticLibrary.h"
#include "services/HapticManager.h"
#include "engine/haptics/GamepadRumble.h"

using namespace Vorrel;
using namespace Vorrel::Haptic;

namespace {

// Keeps the fall-back flag beside the kind, so a test can check both arguments as the library
// received them.
struct RecordingLibrary : HapticLibrary {
    std::vector<std::pair<HapticTypes, bool>> calls;
    void Haptic(HapticTypes type, bool fallback) override { calls.emplace_back(type, fallback); }
};

// The throttle's timestamp is static. Without the reset to 0, a late time left by one test would
// block the first requests of the next. The library is unregistered before it is destroyed.
struct HapticTest : ServicesFixture {
    RecordingLibrary library;
    HapticTest() {
        HapticLibrary::SetInstance(&library);
        HapticManager::lastTimeUsed = 0.0f;
    }
    ~HapticTest() override { HapticLibrary::SetInstance(nullptr); }
};

}  // namespace

// Walks the kinds by their numbers, 0 to 7, so a remapped or dropped kind shows at its index.
TEST_F(HapticTest, PlainCallsFollowTheSwitchAndPassKindsUnchanged) {
    for (int k = 0; k <= 7; ++k) HapticManager::CallHaptic(HapticTypes(k));
    ASSERT_EQ(library.calls.size(), 8u);
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(int(library.calls[k].first), k);
        EXPECT_FALSE(library.calls[k].second) << "no plain-vibration fall-back";
    }
    settings().isVibrationsOn = false;
    HapticManager::CallHaptic(HapticTypes::Success);
    EXPECT_FALSE(HapticManager::CallHapticOnRepeat(HapticTypes::Success, 0.2f, 0.1f));
    // The result tells whether the throttle passed, not whether anything vibrated. Counting from 0
    // with a delay of 0.2, a request at 0.1 is refused and one at 5.0 passes, even with the switch
    // off.
    EXPECT_TRUE(HapticManager::CallHapticOnRepeat(HapticTypes::Success, 0.2f, 5.0f));
    EXPECT_EQ(library.calls.size(), 8u) << "with vibrations off nothing reaches the library";
    EXPECT_EQ(HapticManager::lastTimeUsed, 5.0f) << "the throttle moved anyway";
    SaveManager::saveContainer.reset();
    HapticManager::CallHaptic(HapticTypes::Success);  // no record yet: silent, no crash
    EXPECT_EQ(library.calls.size(), 8u);
}

TEST_F(HapticTest, TheThrottlePassesOnlyStrictlyAfterTheDelay) {
    // The rows run in order and share one timestamp, so each depends on those before it. The pass
    // at 1.0 blocks up to and including 1.2; the pass at about 1.217 then blocks 1.3, since the
    // next must be later than about 1.417.
    struct Case {
        float now;
        HapticTypes kind;
        bool passes;
        const char* why;
    } cases[] = {
        {0.1f, HapticTypes::Selection, false, "before the first delay has passed since time 0"},
        {1.0f, HapticTypes::Selection, true, "first request after a quiet start"},
        {1.1f, HapticTypes::Success, false, "one timestamp for every kind"},
        {1.2f, HapticTypes::Selection, false, "exactly the delay later"},
        {1.2f + 1.0f / 60.0f, HapticTypes::Selection, true, "one frame later"},
        {1.3f, HapticTypes::Selection, false, "the timestamp moved with the pass"},
    };
    size_t expectedCalls = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(HapticManager::CallHapticOnRepeat(c.kind, 0.2f, c.now), c.passes) << c.why;
        // Adds 1 for a pass and 0 for a refusal, so a refused request that still reached the
        // library is caught in its own row.
        expectedCalls += c.passes;
        EXPECT_EQ(library.calls.size(), expectedCalls) << c.why;
    }
    HapticManager::CallHaptic(HapticTypes::Warning);
    EXPECT_FLOAT_EQ(HapticManager::lastTimeUsed, 1.2f + 1.0f / 60.0f) << "plain calls leave the timestamp";
}

TEST_F(HapticTest, EveryFrameAtSixtyFramesASecondPassesAboutEveryFifthOfASecond) {
    std::vector<long> passedFrames;
    // Counts from 1 because the frame is stepped before the call, which then reads a clock of
    // frame/60.
    for (long frame = 1; frame <= 100; ++frame) {
        Frames(1);
        if (HapticManager::CallHapticOnRepeat(HapticTypes::Selection, 0.21f)) passedFrames.push_back(frame);
    }
    // Game time of frame n is n/60 (the engine's clock, read by the call): the first pass is the
    // first frame past 0.21 s, then each first frame past the last pass + 0.21 s. (The exact
    // boundary is pinned with injected times above; 0.21 keeps this off it.)
    EXPECT_EQ(passedFrames, (std::vector<long>{13, 26, 39, 52, 65, 78, 91}));
}

TEST_F(HapticTest, TheLocalBackendTracesTheKindAndItsValue) {
    HapticLibrary::SetInstance(nullptr);
    HapticManager::CallHaptic(HapticTypes::LightImpact);
    HapticManager::CallHaptic(HapticTypes::None);
    std::vector<std::pair<std::string, int>> got;
    // The fixture records every kind of trace line, so the others are filtered out first.
    for (const auto& l : trace)
        if (l["kind"] == "haptic") got.emplace_back(l["name"], l["value"]);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"LightImpact", 4}, {"None", 7}}));
    EXPECT_EQ(e->FindModule<engine::GamepadRumble>(), nullptr) << "headless runs never touch the controller";
    // None is still traced like any other kind, but its rumble has no length.
    EXPECT_EQ(LocalHapticLibrary::RumbleFor(HapticTypes::None).milliseconds, 0u);
    EXPECT_GT(LocalHapticLibrary::RumbleFor(HapticTypes::HeavyImpact).strength,
              LocalHapticLibrary::RumbleFor(HapticTypes::LightImpact).strength);
}
