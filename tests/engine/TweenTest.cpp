// Tweens: eases against their closed forms, timing per clock, from/relative tweens, kills,
// destroyed targets, chains of waits and calls, capacity, and no allocation in the steady state.

#include "AllocationCounter.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;

// Two kinds of test live here. The ease tests call Evaluate directly and need no engine. The
// others build on a fixture that owns an Engine: a test starts tweens or chains through the
// builder calls, advances whole frames with Step, then compares transforms, callback logs and
// handles with values worked out from the frame count. Callbacks capture locals by reference, so a
// tween has to end or be cancelled before those locals go out of scope. Warnings logged along the
// way collect in the fixture, where the capacity and allocation tests read them.
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
// Freeing needs no alignment, so the argument is ignored. Passing the block to std::free is valid
// only while the matching aligned allocation takes its memory from the malloc family.
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A world at 60 frames per second with one object; warnings are recorded.
class TweenTest : public ::testing::Test {
protected:
    // The listener is added before the box is created, so a warning from creating it is recorded
    // too.
    TweenTest() {
        e.log().echoProblems = false;
        e.log().AddListener([this](LogLevel level, std::string_view text) {
            // Builds a std::string from the view, so the record does not depend on the logged text
            // after the callback returns.
            if (level != LogLevel::Info) problems.emplace_back(text);
        });
        box = &GameObject::Create("box").transform();
    }
    // Runs whole frames of 1/60 s, which is how durations become frame counts in the tests: 0.05 s
    // is 3 frames, 0.25 s is 15.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.StepHeadless();
    }
    long Frame() { return e.time().frameCount(); }
    // Declared before the engine on purpose of lifetime: members are destroyed in reverse order,
    // so the vector outlives the engine whose log listener writes to it.
    std::vector<std::string> problems;
    Engine e;
    Transform* box = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Eases

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5, worked out by hand from the curve's formula
};

TEST(Ease, EndsAndMidpointMatchTheFormulas) {
    // Out is in mirrored, out(t) = 1 - in(1 - t), so at the middle each in and out pair adds up to
    // 1, as 0.25 and 0.75 do for quad, and each in-out row is 0.5.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},    {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},   {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},  {Ease::InOutQuint, 0.5f},
        {Ease::InSine, 1.0f - std::sqrt(0.5f)}, {Ease::OutSine, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f},
        {Ease::InExpo, 1.0f / 32.0f}, {Ease::OutExpo, 1.0f - 1.0f / 32.0f}, {Ease::InOutExpo, 0.5f},
        {Ease::InCirc, 1.0f - std::sqrt(0.75f)}, {Ease::OutCirc, std::sqrt(0.75f)}, {Ease::InOutCirc, 0.5f},
        // Back, s = 1.70158: in(0.5) = 0.25 × (2.70158 × 0.5 − 1.70158), out is its mirror.
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},
        // Elastic, period 0.3: the sine lands on ±0.5 at t = 0.5, scaled by 2^-5.
        {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
        // Bounce: out(0.5) = 7.5625 × (0.5 − 1.5/2.75)² + 0.75.
        {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f}, {Ease::InOutBounce, 0.5f},
    };
    // A new ease added before Count stops the build until the table gets another row.
    static_assert(sizeof(cases) / sizeof(cases[0]) == size_t(Ease::Count), "every ease has a row");
    for (const EaseCase& c : cases) {
        // Near 0 this comparison allows practically no error. The bare curve 2^(10(t-1)), which
        // gives the 1/32 at the middle, would still be 1/1024 at t = 0, so the ends have to be
        // exact and not merely close.
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << "ease " << int(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << "ease " << int(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6f) << "ease " << int(c.ease);
    }
}

// The step of 1/16 is exact in binary, so t does not drift: the loop visits 17 points and lands
// exactly on 0.5 and 1.
TEST(Ease, QuintsAlongTheCurve) {
    // in = t^5, out = (t-1)^5 + 1, in-out = 16 t^5 below the middle, (2t-2)^5 / 2 + 1 above.
    for (float t = 0.0f; t <= 1.0f; t += 0.0625f) {
        // Both u and d are zero or negative here. std::pow accepts a negative base only with a
        // whole exponent such as 5; a fractional one would give NaN.
        const float u = t - 1.0f, d = 2.0f * t - 2.0f;
        EXPECT_NEAR(Evaluate(Ease::InQuint, t), std::pow(t, 5.0f), 1e-6f) << t;
        EXPECT_NEAR(Evaluate(Ease::OutQuint, t), std::pow(u, 5.0f) + 1.0f, 1e-6f) << t;
        // The middle itself takes the upper formula: at t = 0.5, d is -1 and the result is -0.5 +
        // 1 = 0.5, the same as 16 / 32 from the lower one.
        EXPECT_NEAR(Evaluate(Ease::InOutQuint, t), t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 0.5f * std::pow(d, 5.0f) + 1.0f,
                    1e-6f) << t;
    }
    // 16 × 0.25^5 = 16 / 1024. The value at 0.75 is its mirror: d = -0.5, so 1 - 0.03125 / 2.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuint, 0.25f), 0.015625f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuint, 0.75f), 0.984375f);
}

TEST(Ease, OutBackAndOutElasticAlongTheCurve) {
    // The same curves written another way: out-back = 1 + (s+1)(t−1)³ + s(t−1)²,
    // out-elastic = 2^(−10t) · sin((10t − 0.75) · 2π/3) + 1.
    const float s = 1.70158f;
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
        const float u = t - 1.0f;
        EXPECT_NEAR(Evaluate(Ease::OutBack, t), 1.0f + (s + 1.0f) * u * u * u + s * u * u, 1e-5f) << t;
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t),
                    std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * 2.0f * kPi / 3.0f) + 1.0f, 1e-5f)
            << t;
    }
    // With u = -0.4 the formula gives 1 - 0.1729 + 0.2723, about 1.099.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1.0f);  // overshoots before settling
    // Unclamped, t = 2 would give u = 1 and 1 + 2.70158 + 1.70158, about 5.4.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 2.0f), 1.0f);  // input is clamped
}

// ---------------------------------------------------------------------------------------------
// Timing

struct TimingCase {
    const char* name;
    float duration, delay, timeScale;
    bool realTime;
    int framesToEnd;  // -1: still running after 200 frames
};

// Expected counts are seconds of the tween's own clock times 60: 0.5 s is 30 frames, a 0.25 s
// delay adds 15, and half speed doubles 30 to 60. One box serves every case, so time scale and
// local scale are set again at the top of the loop.
TEST_F(TweenTest, FramesToTheEndPerClock) {
    const TimingCase cases[] = {
        {"30 frame steps", 0.5f, 0.0f, 1.0f, false, 30},
        {"delay adds its frames", 0.5f, 0.25f, 1.0f, false, 45},
        {"half speed takes twice as long", 0.5f, 0.0f, 0.5f, false, 60},
        {"game time halts at time scale 0", 0.5f, 0.0f, 0.0f, false, -1},
        {"real time runs at time scale 0", 0.5f, 0.0f, 0.0f, true, 30},
        {"real-time delay too", 0.5f, 0.25f, 0.0f, true, 45},
        {"zero duration ends on the next frame", 0.0f, 0.0f, 1.0f, false, 1},
    };
    for (const TimingCase& c : cases) {
        e.time().SetTimeScale(c.timeScale);
        box->SetLocalScale(glm::vec3(1.0f));
        int done = 0;
        TweenHandle h = TweenScaleAxis(*box, Axis::Y, -1.0f, c.duration)
                            .WithEase(Ease::Linear)
                            .AfterDelay(c.delay)
                            .UseRealTime(c.realTime)
                            .WhenDone([&done] { ++done; });
        EXPECT_EQ(box->localScale().y, 1.0f) << c.name << ": nothing is written before the first advance";
        int frames = 0;
        // The longest case that ends takes 60 frames, so reaching 200 means the tween's clock
        // stands still.
        while (h.running() && frames < 200) {
            Step();
            ++frames;
        }
        if (c.framesToEnd < 0) {
            EXPECT_TRUE(h.running()) << c.name;
            EXPECT_EQ(done, 0) << c.name;
            EXPECT_EQ(box->localScale().y, 1.0f) << c.name;
            // Needed before the next case: this tween is still alive and its callback refers to
            // the local done, which goes away with this pass of the loop.
            h.Cancel();
        } else {
            EXPECT_EQ(frames, c.framesToEnd) << c.name;
            EXPECT_EQ(done, 1) << c.name;
            EXPECT_EQ(box->localScale(), glm::vec3(1.0f, -1.0f, 1.0f)) << c.name << ": exact end, other axes kept";
        }
    }
}

TEST_F(TweenTest, ValuesFollowTheEase) {
    box->SetLocalScale(glm::vec3(2.0f));
    TweenScale(*box, 0.0f, 0.5f).WithEase(Ease::OutBack);
    Step(15);  // half way
    // Out-back is already about 1.0877 at the middle, so the scale is about 2 - 2.1754 = -0.175
    // here.
    EXPECT_NEAR(box->localScale().x, 2.0f - 2.0f * Evaluate(Ease::OutBack, 0.5f), 1e-5f);
    Step(6);  // t = 0.7: past the end value (overshoot below 0)
    EXPECT_LT(box->localScale().x, 0.0f);
    Step(9);
    EXPECT_EQ(box->localScale(), glm::vec3(0.0f));

    // The default ease is out-quad.
    box->SetPosition({0, 0, 0});
    // No WithEase call, so after 15 of 30 frames the default curve gives 0.75 of the way, y = 3; a
    // linear one would give 2.
    TweenPositionY(*box, 4.0f, 0.5f);
    Step(15);
    EXPECT_NEAR(box->position().y, 4.0f * 0.75f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBegins) {
    box->SetLocalScale(glm::vec3(1.0f));
    TweenScale(*box, 3.0f, 0.5f).WithEase(Ease::Linear).AfterDelay(0.5f);
    Step(10);
    box->SetLocalScale(glm::vec3(2.0f));  // changed during the delay: the tween starts from here
    // 20 frames finish the 30-frame delay and 15 more reach the middle of the tween: half way from
    // 2 to 3 is 2.5. A start value read at creation would give 2, half way from 1 to 3.
    Step(20 + 15);
    EXPECT_NEAR(box->localScale().x, 2.5f, 1e-5f);
}

TEST_F(TweenTest, RelativeVerticalMoveAndReturnToCurrent) {
    box->SetPosition({1, 2, 3});
    TweenPositionY(*box, -15.0f, 4.0f).Relative().AfterDelay(0.2f);
    Step(12);  // the delay
    EXPECT_EQ(box->position(), glm::vec3(1, 2, 3));
    // Reads y back so that only x changes. The vertical tween must write y alone, or it would undo
    // this move.
    box->SetPosition({5, box->position().y, 3});  // x moved by someone else: kept
    // 4 s are 240 frames, and the offset counts from the y read after the delay: 2 - 15 = -13.
    Step(240);
    EXPECT_EQ(box->position(), glm::vec3(5, -13, 3));

    // ReturnToCurrent: the scale jumps to 0.8 at once and springs back to exactly 1.
    box->SetLocalScale(glm::vec3(1.0f));
    TweenScale(*box, 0.8f, 0.6f).ReturnToCurrent().WithEase(Ease::OutElastic);
    // No frame has run since the call, so ReturnToCurrent itself writes the start value.
    EXPECT_EQ(box->localScale(), glm::vec3(0.8f));
    Step(6);  // t = 0.1667: out-elastic is past 1 already
    EXPECT_NEAR(box->localScale().x, 0.8f + 0.2f * Evaluate(Ease::OutElastic, 0.1f / 0.6f), 1e-4f);
    Step(30);
    EXPECT_EQ(box->localScale(), glm::vec3(1.0f));

    // Relative then ReturnToCurrent: start at current + offset, come back.
    box->SetPosition({0, 1, 0});
    // Order matters: Relative turns 2 into an offset, then ReturnToCurrent takes 1 + 2 = 3 as the
    // start and the present 1 as the end.
    TweenPositionY(*box, 2.0f, 0.1f).Relative().ReturnToCurrent();
    EXPECT_EQ(box->position(), glm::vec3(0, 3, 0));
    Step(6);
    EXPECT_EQ(box->position(), glm::vec3(0, 1, 0));
}

TEST_F(TweenTest, RotationAndLookAt) {
    box->SetPosition({0, 0, 0});
    // glm::quat takes w first, so this is the identity, facing +z.
    box->SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 point{3, 0, 3};
    TweenLookAt(*box, point, 0.05f);
    Step(3);
    const glm::vec3 f = box->forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-5f);

    // A quarter turn, along the arc: a point on +x from a box that faces +z.
    const glm::quat quarter = glm::angleAxis(kPi / 2.0f, glm::vec3(0, 1, 0));
    box->SetRotation(glm::quat(1, 0, 0, 0));
    TweenLookAt(*box, {3, 0, 0}, 0.5f).WithEase(Ease::Linear);
    Step(15);
    // The turn began at the identity, so the angle of the rotation is the angle covered so far.
    EXPECT_NEAR(glm::angle(box->rotation()), kPi / 4.0f, 1e-4f);  // half the arc
    Step(15);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(box->rotation(), quarter)), 1.0f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Kills and dead targets

TEST_F(TweenTest, CancelAndFinishByTarget) {
    Transform& other = GameObject::Create("other").transform();
    std::string calls;
    for (bool finish : {false, true}) {
        calls.clear();
        box->SetLocalScale(glm::vec3(1.0f));
        other.SetLocalScale(glm::vec3(1.0f));
        TweenScale(*box, 3.0f, 1.0f).WhenDone([&] { calls += 'a'; });
        // Still waiting out its delay when the kill comes at 0.1 s. Finishing must apply its end
        // value and run its callback all the same.
        TweenScaleAxis(*box, Axis::X, 5.0f, 1.0f).AfterDelay(2.0f).WhenDone([&] { calls += 'b'; });
        StartTweenChain(box).ThenWait(0.5f).ThenCall([&] { calls += 'c'; }).WhenDone([&] { calls += 'd'; });
        TweenScale(other, 2.0f, 0.5f).WhenDone([&] { calls += 'o'; });
        Step(6);
        const glm::vec3 during = box->localScale();
        const size_t n = finish ? FinishTweens(*box) : CancelTweens(*box);
        // Two tweens and one chain belong to the box; the delayed tween counts and the other
        // object's does not.
        EXPECT_EQ(n, 3u);
        if (finish) {
            EXPECT_EQ(calls, "abcd") << "callbacks run in start order, now";
            // Finishing goes in start order: the first tween sets all axes to 3, then the second
            // sets x to 5.
            EXPECT_EQ(box->localScale(), glm::vec3(5.0f, 3.0f, 3.0f)) << "end values, the later tween wins x";
        } else {
            EXPECT_EQ(calls, "");
            EXPECT_EQ(box->localScale(), during) << "cancelled tweens write nothing more";
        }
        Step(60);
        EXPECT_EQ(calls, finish ? "abcdo" : "o") << "the other target's tween is untouched";
        EXPECT_EQ(other.localScale(), glm::vec3(2.0f));
        EXPECT_EQ(CancelTweens(*box), 0u);
    }
}

// Regression: a tween of a destroyed object wrote into freed memory.
TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    GameObject& doomed = GameObject::Create("doomed");
    int calls = 0;
    glm::vec4 generic{0.0f};
    TweenHandle a = TweenScale(doomed.transform(), 2.0f, 1.0f).WhenDone([&] { ++calls; });
    // The setter writes a local and never touches the object, so only the target pointer ties this
    // tween to it. Any write after the destruction would show up in generic.
    TweenHandle b = TweenColor(&doomed.transform(), glm::vec4(1.0f), 1.0f, [&generic] { return generic; },
                               [&generic](const glm::vec4& v) { generic = v; });
    TweenChain c = StartTweenChain(&doomed.transform()).ThenWait(0.1f).ThenCall([&] { ++calls; });
    Step(3);
    const glm::vec4 before = generic;
    EXPECT_GT(before.x, 0.0f);
    DestroyImmediate(doomed);
    // Long enough for every one of them to have ended: the tweens last 60 frames, the chain 6.
    Step(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(generic, before);
    EXPECT_FALSE(a.running());
    EXPECT_FALSE(b.running());
    EXPECT_FALSE(c.running());
    // Ended handles ignore every call.
    a.WithEase(Ease::Linear).AfterDelay(1).WhenDone([&] { ++calls; }).Finish();
    c.ThenCall([&] { ++calls; }).Finish();
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, GenericTweensWithoutTarget) {
    glm::vec4 colour{1, 0, 0, 1};
    int done = 0;
    // With a null target no object's life ends this tween, so colour has to outlive it; the 30
    // frames stepped below see it through.
    TweenColor(nullptr, {0, 0, 1, 0}, 0.5f, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; })
        .WithEase(Ease::Linear)
        .WhenDone([&] { ++done; });
    Step(15);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    Step(15);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(done, 1);
}

// ---------------------------------------------------------------------------------------------
// Chains

TEST_F(TweenTest, ChainRunsWaitsAndCallsInOrder) {
    std::vector<std::string> log;
    auto note = [&](const char* what) { log.push_back(what + std::to_string(Frame())); };
    // Read before the chain starts, so that f + n is the frame reached after n steps.
    const long f = Frame();
    StartTweenChain()
        .AfterDelay(0.1f)  // 6 frames
        .ThenCall([&] { note("a"); })
        .ThenWait(0.05f)  // 3 frames
        .ThenCall([&] { note("b"); })
        .ThenCall([&] { note("c"); })
        .ThenWait(0.1f)
        .WhenDone([&] { note("done"); });
    Step(20);
    const auto at = [&](const char* w, long d) { return w + std::to_string(f + d); };
    // Delay and waits add up: 6, then 6 + 3 = 9, then 9 + 6 = 15. Calls take no time, so b and c
    // share a frame, and the end callback waits for the last wait.
    EXPECT_EQ(log, (std::vector<std::string>{at("a", 6), at("b", 9), at("c", 9), at("done", 15)}));
}

TEST_F(TweenTest, ChainClockUnderTimeScaleZero) {
    e.time().SetTimeScale(0.0f);
    int game = 0, real = 0;
    StartTweenChain().ThenWait(0.05f).ThenCall([&] { ++game; });
    StartTweenChain().UseRealTime().ThenWait(0.05f).ThenCall([&] { ++real; });
    Step(3);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    e.time().SetTimeScale(1.0f);
    // None of the game-time wait passed while the scale was 0, so it still needs its full 3
    // frames.
    Step(3);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, ChainCallbackCanScheduleTheNextStep) {
    // A spreading fill: each call schedules the next one through a new chain, never recursing.
    std::vector<long> frames;
    struct Spreader {
        std::vector<long>* frames;
        int left;
        void Step() {
            // A local struct is not part of the fixture and cannot use its engine member, so it
            // goes through the global instance.
            frames->push_back(Engine::Instance->time().frameCount());
            // The fourth call brings left to 0 and schedules nothing. The lambda keeps this, so
            // the spreader must outlive the chains.
            if (--left > 0) StartTweenChain().ThenWait(0.05f).ThenCall([this] { Step(); });
        }
    } spreader{&frames, 4};
    StartTweenChain().ThenWait(0.05f).ThenCall([&] { spreader.Step(); });
    const long f = Frame();
    Step(20);
    // Steps of exactly 3 show that a chain started inside a callback gets no time from the frame
    // that starts it; otherwise the second call would come at f + 5.
    EXPECT_EQ(frames, (std::vector<long>{f + 3, f + 6, f + 9, f + 12}));
}

// ---------------------------------------------------------------------------------------------
// Capacity and memory

TEST_F(TweenTest, CapacityGrowsOnceWithAWarning) {
    TweenRunner& runner = *TweenRunner::Current();
    runner.SetCapacity(4, 1);
    // The fifth tween exceeds the capacity of 4, which grows to 8 and then holds the rest, so
    // there is one warning and not four.
    for (int i = 0; i < 8; ++i) TweenScale(*box, float(i), 1.0f);
    StartTweenChain().ThenWait(1);
    StartTweenChain().ThenWait(1);
    EXPECT_EQ(runner.tweenCapacity(), 8u);
    EXPECT_EQ(runner.tweenCount(), 8u);
    EXPECT_EQ(runner.chainCount(), 2u);
    // An assertion that stops the test, because the next check indexes problems[0].
    ASSERT_EQ(problems.size(), 2u) << "one warning for tweens, one for chains";
    EXPECT_NE(problems[0].find("SetCapacity"), std::string::npos) << problems[0];
    runner.SetCapacity(1250, 125);
    EXPECT_EQ(runner.tweenCapacity(), 1250u);
}

TEST_F(TweenTest, SteadyStateAllocatesNothing) {
    TweenRunner::Current()->SetCapacity(1250, 250);  // ~600 tweens and ~200 chains run at once
    std::vector<Transform*> bubbles;
    for (int i = 0; i < 200; ++i) bubbles.push_back(&GameObject::Create("bubble").transform());
    int fills = 0;
    // Every frame: a pop per bubble (scale-axis + colour-like generic tween), a fill chain for
    // some, kills of a few; all end within a few frames, so counts stay under capacity.
    glm::vec4 shade[200] = {};
    auto frame = [&](int n) {
        for (int i = 0; i < 200; ++i) {
            Transform* b = bubbles[size_t(i)];
            TweenScaleAxis(*b, Axis::Y, -1.0f, 0.05f).WithEase(Ease::OutBack).WhenDone([&fills] { ++fills; });
            // The callbacks copy this pointer into the shade array, which outlives them, instead
            // of referring to the loop's variables.
            glm::vec4* s = &shade[i];
            TweenColor(b, glm::vec4(1.0f), 0.05f, [s] { return *s; }, [s](const glm::vec4& v) { *s = v; });
            // i and n are never negative, so the condition holds and each call adds 1.
            if (i % 4 == 0) StartTweenChain(b).ThenWait(0.05f).ThenCall([&fills, i, n] { fills += (i + n) > -1; });
            if (i % 50 == 0) CancelTweens(*b);
        }
        // Each frame starts 400 tweens and 50 chains that live for 3 frames, so just under 1200
        // tweens and 150 chains overlap, within the capacity of 1250 and 250.
        Step();
    };
    for (int n = 0; n < 10; ++n) frame(n);  // warm-up: pools and lists reach their size
    // Created only after the warm-up, so allocations made while the pools fill are not counted.
    AllocationCounter counter;
    for (int n = 0; n < 50; ++n) frame(n);
    EXPECT_EQ(counter.Stop(), 0u);
    EXPECT_GT(fills, 0);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list. No warnings also means that no pool had to grow.
    EXPECT_TRUE(problems.empty()) << problems.front();
}
