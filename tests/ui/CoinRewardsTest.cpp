// 3D coin rewards: throwing, collecting into the coin HUD with one light haptic per arrival,
// the reset after a defeat, coins destroyed by others, the 64-bit total, a missing camera.

#include "ScreensFixture.h"

#include "cameras/CameraManager.h"
#include "core/Coins.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "services/HapticLibrary.h"
#include "services/HapticManager.h"
#include "ui/CoinManager.h"
#include "ui/ScreenHUDLow.h"

using namespace Vorrel;

namespace {

// Throws 3D coins from a CoinManager, collects them into the coin HUD and checks credit, counter,
// haptics and clean-up. RecordingHaptics stands in for the device library and notes the requested
// types. The Rewards fixture installs it, then builds the coin template, a main camera, the low
// HUD and the manager, and runs one frame. Collecting credits the save at the start, whereas the
// counter and the haptics follow the arrivals, so the tests check the two apart.
struct RecordingHaptics : Haptic::HapticLibrary {
    std::vector<Haptic::HapticTypes> calls;
    void Haptic(Haptic::HapticTypes type, bool) override { calls.push_back(type); }
};

// The coin list, the displayed total, the current camera controller and the haptic throttle are
// static and shared between tests; the save record is reached through a static as well.
struct Rewards : ScreensFixture {
    engine::TemplateObject coinTemplate = engine::GameObject::CreateTemplate("Coin3D");
    CoinManager* coins = nullptr;
    ScreenHUDLow* hud = nullptr;
    engine::Label* counter = nullptr;
    engine::Camera* camera = nullptr;
    RecordingHaptics haptics;
    std::vector<long> counterChanges;  // frames at which the counter changed

    // The coin manager gets its template before the first frame is run, and Take() then drops the
    // startup lines, so tests that expect an empty log or a single error start from nothing.
    void SetUp() override {
        Haptic::HapticLibrary::SetInstance(&haptics);
        Haptic::HapticManager::lastTimeUsed = 0.0f;  // the throttle's clock is the program's, not this engine's
        coinTemplate->AddComponent<engine::BoxCollider>();
        coinTemplate->AddComponent<engine::Body>();
        coinTemplate->AddComponent<Coin>();
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 10, -10});
        camera = &cam.AddComponent<engine::Camera>();
        hud = &Screen<ScreenHUDLow>("HUDLow");
        counter = &Element("Counter", *hud->parentGO).AddComponent<engine::Label>();
        hud->totalCoinsText = counter;
        Manager({hud});
        engine::GameObject& m = engine::GameObject::Create("CoinManager");
        m.transform().SetPosition({0, 1, 0});
        coins = &m.AddComponent<CoinManager>();
        coins->coinTemplate = coinTemplate.get();
        Frames(1);
        Take();
    }
    // The library holds a plain pointer to a member of this fixture. It is cleared here so that no
    // later call reaches an object that is gone.
    void TearDown() override { Haptic::HapticLibrary::SetInstance(nullptr); }
    int64_t Saved() const { return SaveManager::saveContainer->progression.coins; }
    /// Runs frames, noting the counter's values as they change.
    std::vector<std::string> Watch(int frames) {
        // Keeps a value when it differs from the one before, so the last entry is the text at the
        // end of the watch, and a value passed over within one frame is missing.
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (seen.empty() || seen.back() != counter->text) seen.push_back(counter->text);
        }
        return seen;
    }
};

}  // namespace

TEST_F(Rewards, CoinsAreThrownUpwardsFromTheManager) {
    coins->CreateNewCoins(0);
    EXPECT_TRUE(CoinManager::listCoins.empty());
    coins->CreateNewCoins(12);
    ASSERT_EQ(CoinManager::listCoins.size(), 12u);
    EXPECT_EQ(coins->transform().children().size(), 12u);
    // A reset after a defeat takes away lying coins; the frame after it lets the removal finish,
    // so the single throws below do not collide with the first twelve.
    GameManager::Instance->ResetGame(false);
    Frames(1);
    for (int i = 0; i < 6; ++i) {  // one at a time: coins thrown together also push each other
        coins->CreateNewCoins(1);
        Coin* coin = CoinManager::listCoins.back().Get();
        ASSERT_TRUE(coin && coin->rb);
        Frames(3);
        // An impulse of 5 on mass 1 starts the coin at 5 units a second; the limit of 3 leaves
        // room for what gravity takes in three frames.
        EXPECT_GT(coin->rb->velocity().y, 3.0f) << "an impulse of 5..8 upwards on a body of mass 1";
        // The manager stands at height 1. Three frames at about 5 units a second add roughly 0.25,
        // so 1.1 is passed even by the weakest throw.
        EXPECT_GT(coin->transform().position().y, 1.1f);
        EXPECT_NE(coin->rb->angularVelocity(), glm::vec3(0.0f)) << "pushed off centre: it spins";
        GameManager::Instance->ResetGame(false);
        Frames(1);
    }
}

TEST_F(Rewards, CollectingTwelveCreditsAtOnceThenCountsEachArrivalWithAThrottledLightHaptic) {
    SaveManager::saveContainer->progression.coins = 40;
    coins->CreateNewCoins(12);
    Frames(5);
    // The first part of the sequence runs within this call, which is why the credit and the
    // emptied list can be checked before a frame is stepped.
    auto handle = coins->StartSequence(coins->Collect3DCoins());
    EXPECT_EQ(Saved(), 52) << "credited at once";
    EXPECT_TRUE(CoinManager::listCoins.empty()) << "handed to the flights";
    // 1.25 s at 60 frames a second is 75 frames, with two more as a margin.
    const std::vector<std::string> seen = Watch(int(1.25f * 60) + 2);
    std::vector<std::string> climb;
    for (int i = 41; i <= 52; ++i) climb.push_back(std::to_string(i));
    // The counter starts from the old total (untouched until the first arrival) and climbs by one
    // per coin; arrivals in one frame each add one, so a value may be skipped.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "52") << "the last coin landed within 1.25 s";
    // Strictly rising, but not by exactly one: two arrivals in the same frame take the text from
    // 43 to 45, for example.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(std::stoll(seen[i]), std::stoll(seen[i - 1]));
    // Arrivals come faster than the burst throttle lets through: some, not all, are felt.
    EXPECT_GE(haptics.calls.size(), 2u);
    EXPECT_LT(haptics.calls.size(), 12u);
    // Compares against a list of equal length filled with the light type, so the check covers the
    // type of each call whatever their number.
    EXPECT_EQ(haptics.calls, std::vector<Haptic::HapticTypes>(haptics.calls.size(), Haptic::HapticTypes::LightImpact));
    EXPECT_EQ(coins->transform().children().size(), 0u) << "arrived coins are destroyed";
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(CoinManager::totalCoinsNumber, 52);
}

TEST_F(Rewards, NothingToCollectEndsAtOnceAndLeavesTheSaveAlone) {
    SaveManager::saveContainer->progression.coins = 7;
    auto handle = coins->StartSequence(coins->Collect3DCoins());
    // With an empty list the sequence finishes inside StartSequence, without waiting for a frame.
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(Saved(), 7);
    EXPECT_TRUE(Take().empty()) << "no error either";
}

TEST_F(Rewards, AResetRemovesLyingCoinsOnlyAfterADefeat) {
    coins->CreateNewCoins(4);
    // The flag says whether the level was won. After a victory the coins stay, so that they can
    // still be collected.
    GameManager::Instance->ResetGame(true);
    Frames(1);
    EXPECT_EQ(CoinManager::listCoins.size(), 4u);
    EXPECT_EQ(coins->transform().children().size(), 4u);
    GameManager::Instance->ResetGame(false);
    Frames(1);
    EXPECT_TRUE(CoinManager::listCoins.empty());
    EXPECT_EQ(coins->transform().children().size(), 0u);
}

TEST_F(Rewards, CoinsDestroyedByOthersAreNeitherCreditedNorCounted) {
    coins->CreateNewCoins(5);
    engine::DestroyImmediate(CoinManager::listCoins[1]->gameObject());  // a rebuild took them along
    engine::DestroyImmediate(CoinManager::listCoins[3]->gameObject());
    coins->StartSequence(coins->Collect3DCoins());
    // Two of the five are gone before the collection starts, so three are credited.
    EXPECT_EQ(Saved(), 3);
    Frames(40);
    // Destroyed after the credit but before its arrival, which separates what the save holds from
    // what the counter shows.
    engine::DestroyImmediate(coins->transform().children().front()->gameObject());  // one more, in flight
    Frames(60);
    // Three flights less the one destroyed leave two arrivals, each felt once; here they are far
    // enough apart for the throttle to let both through.
    EXPECT_EQ(haptics.calls.size(), 2u);
    EXPECT_EQ(counter->text, "2") << "a coin destroyed in flight never arrives";
}

TEST_F(Rewards, TheTotalIsSixtyFourBitAndSaturates) {
    // One below the limit, so the first of the three coins reaches it and the other two must leave
    // both totals where they are.
    SaveManager::saveContainer->progression.coins = Coins::kMax - 1;
    coins->CreateNewCoins(3);
    coins->StartSequence(coins->Collect3DCoins());
    EXPECT_EQ(Saved(), Coins::kMax);
    Frames(80);
    EXPECT_EQ(CoinManager::totalCoinsNumber, Coins::kMax);
    EXPECT_EQ(counter->text, std::to_string(Coins::kMax));
}

TEST_F(Rewards, WithoutACameraItIsOneErrorAndTheCoinsAreStillPaid) {
    // Destroyed after SetUp, so the collection has no camera left to take its target from.
    engine::DestroyImmediate(camera->gameObject());
    coins->CreateNewCoins(2);
    coins->StartSequence(coins->Collect3DCoins());
    Frames(80);
    const auto lines = Take();
    // Two coins were collected, yet the missing camera is reported once and not per coin.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "log error: CoinManager: collecting 3D coins without a camera (the coins fly to the manager "
                        "instead)");
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(counter->text, "2");
}

TEST_F(Rewards, CoinsFlyToTheCornerOfTheCurrentRigsCameraNotTheMainOne) {
    engine::GameObject& rigObject = engine::GameObject::Create("Rig");
    engine::GameObject& rigCamera = engine::GameObject::Create("Rig Camera");
    rigCamera.transform().SetParent(&rigObject.transform());
    // Far from the main camera at (0, 10, -10), so that a flight towards the wrong one has a
    // clearly different direction.
    rigCamera.transform().SetPosition({40, 12, 5});
    CameraController& rig = rigObject.AddComponent<CameraController>();
    rig.cam = &rigCamera.AddComponent<engine::Camera>();
    CameraManager::CurrentCameraController = &rig;
    Frames(1);

    coins->CreateNewCoins(1);
    Frames(30);  // let it land and settle a little
    Coin* coin = CoinManager::listCoins.back().Get();
    ASSERT_TRUE(coin);
    const glm::vec3 start = coin->transform().position();
    // Nine and a half tenths across and up the view, one unit in front of the camera. It is worked
    // out before the start, as is the coin's position, to give the straight line that is expected.
    const glm::vec3 target = rig.cam->ViewportToWorldPoint({0.95f, 0.95f, 1.0f});
    coins->StartSequence(coins->Collect3DCoins());
    Frames(10);
    ASSERT_TRUE(CoinManager::listCoins.empty());
    // Once the coin has arrived it is destroyed, and there would be no child left to measure.
    ASSERT_EQ(coins->transform().children().size(), 1u) << "still in flight after 10 frames";
    const glm::vec3 moved = coins->transform().children().front()->position() - start;
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees of deviation.
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(target - start)), 0.999f)
        << "heading for the rig camera's top-right corner";
    // The pointer is static and refers to a rig of this test's scene, so it must not be left for
    // the next test.
    CameraManager::CurrentCameraController = {};
}
