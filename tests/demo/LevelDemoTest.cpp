// The demo level's progress: smoothed distance covered towards the goal.

#include "DemoFixture.h"

#include "demo/LevelDemo.h"

#include <cmath>

using Vorrel::Demo::LevelDemo;

namespace {

// Places a walker and a goal, lets LevelDemo run for some frames and compares its smoothed
// progress with the share of the starting distance covered. That distance is taken when the
// component becomes active, so positions must be set before Make activates it and moves that
// should count as progress come afterwards.
struct LevelDemoTest : DemoFixture {
    engine::GameObject& goal = engine::GameObject::Create("Goal");
    engine::GameObject& player = engine::GameObject::Create("Walker");

    LevelDemo& Make(const glm::vec3& playerAt, const glm::vec3& goalAt = {0, 0, 10}) {
        goal.transform().SetPosition(goalAt);
        player.transform().SetPosition(playerAt);
        engine::GameObject& o = engine::GameObject::Create("Progress");
        // Held inactive so that both references are set before activation measures the distance.
        o.SetActive(false);
        auto& demo = o.AddComponent<LevelDemo>();
        demo.arrivalTransform = &goal.transform();
        demo.playerTransform = &player.transform();
        o.SetActive(true);
        return demo;
    }
};

}  // namespace

TEST_F(LevelDemoTest, ApproachesTheShareOfTheWayCoveredBySixthsPerFrame) {
    LevelDemo& demo = Make({0, 0, 0});
    EXPECT_EQ(LevelDemo::Instance.Get(), &demo);
    EXPECT_FLOAT_EQ(demo.startArrivalDistance, 10.0f);
    player.transform().SetPosition({0, 0, 5});  // halfway, then standing still
    float expected = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The target is (10 - 5) / 10 = 0.5, so progress goes 0.0833, 0.1528 and so on; after 30
        // frames about 0.002 is still to go.
        expected += (0.5f - expected) / 6.0f;
        ASSERT_NEAR(demo.progression, expected, 1e-5f) << "frame " << i;
    }
    EXPECT_NEAR(demo.progression, 0.5f, 0.005f);
}

TEST_F(LevelDemoTest, WalkingAwayFromTheGoalDrivesTheProgressBelowZero) {
    LevelDemo& demo = Make({0, 0, 0});
    // The distance doubles to 20, giving (10 - 20) / 10 = -1 with no clamp at zero.
    player.transform().SetPosition({0, 0, -10});
    Frames(60);
    EXPECT_NEAR(demo.progression, -1.0f, 1e-3f);
}

TEST_F(LevelDemoTest, AStartOnTheGoalShowsCompleteWithOneWarningAndNeverNaN) {
    // A starting distance of 0 would make the share 0 / 0, so it counts as complete instead.
    LevelDemo& demo = Make({0, 0, 10});
    Frames(60);
    EXPECT_FALSE(std::isnan(demo.progression));
    EXPECT_NEAR(demo.progression, 1.0f, 1e-3f);
    EXPECT_EQ(LogsMentioning("warning: object \"Progress\": LevelDemo's player starts on the goal"), 1);
}

TEST_F(LevelDemoTest, MissingReferencesAreReportedOnce) {
    LevelDemo& demo = Make({0, 0, 0});
    demo.playerTransform = nullptr;
    Frames(5);
    EXPECT_EQ(demo.progression, 0.0f);
    EXPECT_EQ(LogsMentioning("\"Progress\": LevelDemo needs arrivalTransform and playerTransform"), 1);
}
