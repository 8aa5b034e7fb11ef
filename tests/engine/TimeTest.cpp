// The frame clock: scaled and unscaled time, headless steps, the delta cap.

#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Time, HeadlessStepsFollowTheTargetFrameRate) {
    struct Case {
        int fps;
        double step;
    } cases[] = {
        {-1, 1.0 / 60},  // platform default
        {0, 1.0 / 60},
        {30, 1.0 / 30},
        {60, 1.0 / 60},
        {120, 1.0 / 120},
    };
    // A new engine per case starts both clocks and the frame count at zero. The rate is set before
    // stepping because it fixes the headless step: at 30 fps, ten steps add up to 10/30 s.
    for (const Case& c : cases) {
        Engine e;
        e.time().SetTargetFrameRate(c.fps);
        for (int i = 0; i < 10; ++i) e.StepHeadless();
        EXPECT_NEAR(e.time().realtimeAsDouble(), 10 * c.step, 1e-12) << "fps " << c.fps;
        EXPECT_NEAR(e.time().timeAsDouble(), 10 * c.step, 1e-12) << "fps " << c.fps;
        // Looser than the sums above, leaving room for single-precision rounding of the step.
        EXPECT_NEAR(e.time().deltaTime(), c.step, 1e-7) << "fps " << c.fps;
        EXPECT_EQ(e.time().frameCount(), 10);
    }
}

TEST(Time, TimeScaleScalesGameTimeOnly) {
    Engine e;
    e.log().echoProblems = false;
    e.time().SetTargetFrameRate(50);
    e.time().SetTimeScale(0.5f);
    // At 50 fps a step lasts 0.02 s; scale 0.5 makes that 0.01 s of game time.
    e.StepHeadless();
    EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), 0.02f);
    e.time().SetTimeScale(0.0f);
    // With scale 0 game time stays at 0.01 while real time goes on to 0.02 + 0.02 = 0.04.
    e.StepHeadless();
    EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(e.time().time(), 0.01f);
    EXPECT_FLOAT_EQ(e.time().realtimeSinceStartup(), 0.04f);
    EXPECT_FLOAT_EQ(e.time().unscaledTime(), 0.04f);
    e.time().SetTimeScale(-1.0f);  // refused
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0.0f);
}

TEST(Time, LongFramesAreCappedButRealTimeIsNot) {
    Engine e;
    // Two seconds exceed the cap, so even the unscaled delta is cut.
    e.Step(2.0);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), e.time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(e.time().realtimeSinceStartup(), 2.0f);
}
