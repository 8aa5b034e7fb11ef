// Curves and gradients against values worked out by hand.

#include "engine/content/Curve.h"
#include "engine/content/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Curve;
using engine::CurveKey;
using engine::Gradient;
using engine::GradientMode;

TEST(Curve, HermiteSegmentsAgainstHandComputedPoints) {
    // Flat tangents: the segment is 3s^2 - 2s^3 of the value step.
    const Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // A two-second segment: tangents are per second, so they scale by the gap (dt = 2).
    // At s = 0.5: 0.5*2 + 0.125*2*4 + 0.5*6 - 0.125*2*0 = 5.
    const Curve wide({{1, 2, 0, 4}, {3, 6, 0, 0}});
    // Three keys: the right segment is chosen, a key time gives the key's value.
    const Curve hill({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}});
    // Matching tangents along a line reproduce the line exactly.
    const Curve line = Curve::Linear(0, 0, 4, 2);
    // Tangents that differ on either side of a key: the key's out tangent leaves it.
    // Segment [1, 2] from (1, 1) out 3 to (2, 1) in 0: at s = 0.5, 0.5 + 0.125*3 + 0.5 = 1.375.
    const Curve kink({{0, 0, 1, 1}, {1, 1, -5, 3}, {2, 1, 0, 0}});
    struct Row {
        const Curve* curve;
        float t, expected;
    } rows[] = {
        {&ease, 0.5f, 0.5f},     {&ease, 0.25f, 0.15625f}, {&ease, 0.75f, 0.84375f},
        {&wide, 2.0f, 5.0f},     {&wide, 1.0f, 2.0f},      {&wide, 3.0f, 6.0f},
        {&hill, 1.0f, 10.0f},    {&hill, 1.5f, 5.0f},      {&hill, 0.5f, 5.0f},
        {&line, 1.0f, 0.5f},     {&line, 3.0f, 1.5f},      {&kink, 1.5f, 1.375f},
        // Clamped outside the keys.
        {&ease, -3.0f, 0.0f},    {&ease, 7.0f, 1.0f},      {&wide, 0.0f, 2.0f}, {&wide, 100.0f, 6.0f},
    };
    for (const Row& r : rows) EXPECT_NEAR(r.curve->Evaluate(r.t), r.expected, 1e-5f) << "t = " << r.t;
}

TEST(Curve, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(Curve::Constant(4.5f).Evaluate(-1.0f), 4.5f);
    EXPECT_EQ(Curve::Constant(4.5f).Evaluate(9.0f), 4.5f);
}

TEST(Curve, WrapModesRepeatTheKeyedSpanOutsideIt) {
    Curve c = Curve::Linear(1, 0, 3, 2);  // keyed over [1, 3], value = t - 1
    const struct {
        engine::CurveWrap pre, post;
        float t, expected;
    } rows[] = {
        {engine::CurveWrap::Clamp, engine::CurveWrap::Clamp, 7.5f, 2.0f},
        {engine::CurveWrap::Clamp, engine::CurveWrap::Clamp, -4.0f, 0.0f},
        {engine::CurveWrap::Clamp, engine::CurveWrap::Loop, 3.5f, 0.5f},      // 0.5 into the second lap
        {engine::CurveWrap::Clamp, engine::CurveWrap::Loop, 9.25f, 0.25f},    // laps of 2
        {engine::CurveWrap::Loop, engine::CurveWrap::Clamp, 0.5f, 1.5f},      // before the first key too
        {engine::CurveWrap::Clamp, engine::CurveWrap::PingPong, 3.5f, 1.5f},  // on the way back
        {engine::CurveWrap::Clamp, engine::CurveWrap::PingPong, 5.5f, 0.5f},  // forwards again
        {engine::CurveWrap::PingPong, engine::CurveWrap::Clamp, 0.0f, 1.0f},  // mirrored before the start
        {engine::CurveWrap::Loop, engine::CurveWrap::Loop, 2.0f, 1.0f},       // inside: untouched
        {engine::CurveWrap::Loop, engine::CurveWrap::Loop, NAN, 0.0f},        // not a time: the first key
    };
    for (const auto& r : rows) {
        c.preWrapMode = r.pre;
        c.postWrapMode = r.post;
        EXPECT_NEAR(c.Evaluate(r.t), r.expected, 1e-5f) << r.t << " pre " << int(r.pre) << " post " << int(r.post);
    }
    Curve one = Curve::Constant(4);
    one.postWrapMode = engine::CurveWrap::Loop;
    EXPECT_EQ(one.Evaluate(10), 4.0f) << "a span of zero length has nothing to repeat";
}

TEST(Curve, IsOrderedWhenEveryKeyComesAfterTheOneBefore) {
    EXPECT_TRUE(Curve({{0, 0, 0, 0}, {0.5f, 5, 0, 0}, {1, 10, 0, 0}}).IsOrdered());
    EXPECT_FALSE(Curve({{1, 10, 0, 0}, {0, 0, 0, 0}}).IsOrdered()) << "a key before the one above it";
    EXPECT_FALSE(Curve({{1, 0, 0, 0}, {1, 1, 0, 0}}).IsOrdered()) << "two keys at one time";
}

TEST(Gradient, BlendInterpolatesColourAndAlphaApart) {
    Gradient g;
    g.AddColourKey(0.0f, {1, 0, 0});
    g.AddColourKey(1.0f, {0, 0, 1});
    g.AddAlphaKey(0.0f, 1.0f);
    g.AddAlphaKey(0.5f, 0.0f);
    EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.75f, 0, 0.25f, 0.5f));
    EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(0.25f, 0, 0.75f, 0.0f)) << "alpha holds past its last key";
    EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(0, 0, 1, 0));
}

TEST(Gradient, FixedTakesTheFirstKeyAtOrAfterTheTime) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.AddColourKey(0.2f, {1, 0, 0});
    g.AddColourKey(0.6f, {0, 1, 0});
    g.AddColourKey(1.0f, {0, 0, 1});
    struct Row {
        float t;
        glm::vec3 expected;
    } rows[] = {
        {0.0f, {1, 0, 0}}, {0.2f, {1, 0, 0}},  {0.21f, {0, 1, 0}}, {0.6f, {0, 1, 0}},
        {0.61f, {0, 0, 1}}, {1.0f, {0, 0, 1}}, {5.0f, {0, 0, 1}},
    };
    for (const Row& r : rows) EXPECT_EQ(glm::vec3(g.Evaluate(r.t)), r.expected) << "t = " << r.t;
    EXPECT_EQ(g.Evaluate(0.5f).a, 1.0f) << "no alpha keys: opaque";
}

TEST(Gradient, KeysSortOnInsertAndStopAtEight) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(1)) << "no keys: white";
    for (int i = 7; i >= 0; --i) EXPECT_TRUE(g.AddColourKey(float(i) / 7.0f, glm::vec3(float(i) / 7.0f)));
    EXPECT_FALSE(g.AddColourKey(0.5f, {1, 0, 0})) << "a ninth key is refused";
    ASSERT_EQ(g.colourKeyCount(), 8);
    for (int i = 1; i < 8; ++i) EXPECT_LT(g.colourKey(i - 1).time, g.colourKey(i).time);
    EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-6f) << "the grey ramp evaluates to its time";
}
