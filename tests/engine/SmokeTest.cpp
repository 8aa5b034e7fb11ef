/*
 * Builds a default engine, steps it once headless and expects one counted frame.
 */
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

TEST(Smoke, EngineRunsAFrame) {
    engine::Engine e;
    e.StepHeadless();
    EXPECT_EQ(e.time().frameCount(), 1);
}
