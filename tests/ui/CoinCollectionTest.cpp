// The coin HUD's flight, the end screen's reward and count, and the collection that resets the
// level: order, timing, the single reward per level end, and missing screens.

#include "ScreensFixture.h"

#include "core/Coins.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/ScreenEnd.h"
#include "ui/ScreenFade.h"
#include "ui/ScreenHUDLow.h"
#include "ui/TextIds.h"

#include <cmath>

using namespace Vorrel;
using Strings = std::vector<std::string>;

namespace {

// Plays the coin flight, the reward count and the whole collection on a headless engine, and
// checks them frame by frame. SetUp builds the end screen, the low HUD and the fade by hand and
// wires their fields; Boot must follow, because it writes the save, creates the manager and runs
// the first frame. Tests then start a sequence on the manager or press the claim button, step
// frames, and read the outcome from the save record, the label texts, the coin pool, the reset
// count and the lines that Take() returns.
struct Collection : ScreensFixture {
    engine::TemplateObject coinTemplate = engine::GameObject::CreateTemplate("Coin");
    ScreenHUDLow* hud = nullptr;
    ScreenEnd* end = nullptr;
    ScreenFade* fade = nullptr;
    engine::Label *counter = nullptr, *title = nullptr, *caption = nullptr, *reward = nullptr;
    engine::Button* claim = nullptr;
    engine::GameObject* icon = nullptr;
    int resets = 0;

    // Leaves the manager uncreated, so a test can still choose the saved total that the screens
    // start from.
    void SetUp() override {
        coinTemplate->AddComponent<engine::RectTransform>().SetSizeDelta({96, 96});
        end = &Screen<ScreenEnd>("EndScreen");
        auto label = [&](const char* name, engine::GameObject& parent) {
            return &Element(name, parent).AddComponent<engine::Label>();
        };
        title = label("Title", *end->parentGO);
        reward = label("Reward", *end->parentGO);
        engine::GameObject& button = Element("Claim", *end->parentGO);
        button.AddComponent<engine::Image>();
        claim = &button.AddComponent<engine::Button>();
        caption = label("Caption", button);
        end->titleText = title;
        end->collectedCoinsText = reward;
        end->buttonText = caption;
        end->collectBtn = claim;
        // Awake ran before the fields were set: bind the claim as the layout would have.
        claim->onClick.Add(end, &ScreenEnd::OnClickCollectEndScreen);

        hud = &Screen<ScreenHUDLow>("HUDLow");
        counter = label("Counter", *hud->parentGO);
        icon = &Element("Icon", *hud->parentGO);
        hud->totalCoinsText = counter;
        hud->parentCoinAnimation = &Element("Burst", *hud->parentGO).transform();
        hud->endPositionCoins = &icon->transform();
        hud->pieceTemplate = coinTemplate.get();

        fade = &Screen<ScreenFade>("Fade");
        fade->fadeImage = &fade->parentGO->AddComponent<engine::Image>();
        // Linear from 0 to 1, so the alpha of the fade follows its progress and is 1 at the end,
        // where the press test expects a black display.
        fade->fadeCurve = engine::Curve::Linear(0, 0, 1, 1);
        // The flag of the event is ignored: resets after a victory and after a defeat count alike.
        GameManager::OnGameReset.Add([this](bool) { ++resets; }, canvas);
    }
    // The save is written before the manager and the first frame, since the counter takes its
    // first text from it. The closing Take() drops the startup lines, so that a later Take() holds
    // what the test itself caused.
    void Boot(int64_t savedCoins = 0) {
        SaveManager::saveContainer->progression.coins = savedCoins;
        Manager({end, hud, &Screen<ScreenUI>("StartScreen"), &Screen<ScreenUI>("HUDHigh")});
        Frames(1);
        Take();
    }
    // Reads the record and not the label, so a test can tell the credit from its display.
    int64_t Saved() const { return SaveManager::saveContainer->progression.coins; }
    /// The coin images of the pool that are shown.
    int ShownCoins() const {
        int n = 0;
        // Adds a bool as 0 or 1. The pool keeps its 30 entries through a flight, so hidden coins
        // have to be told apart by their active flag.
        for (const auto& c : hud->liCurrentCoin) n += c.CoinRect->gameObject().activeSelf();
        return n;
    }
};

}  // namespace

TEST_F(Collection, ThePoolIsBuiltOnceBeforeTheFirstFrameAndTheCounterShowsTheSavedTotal) {
    Boot(1234);
    ASSERT_EQ(hud->liCurrentCoin.size(), 30u);
    EXPECT_EQ(ShownCoins(), 0);
    EXPECT_EQ(hud->parentCoinAnimation->children().size(), 30u);
    EXPECT_EQ(counter->text, "1234");
    // A full flight, run for well over its two seconds, must reuse the 30 objects already under
    // the burst parent.
    manager->StartSequence(hud->CoinMoveAnimation());
    Frames(200);
    EXPECT_EQ(hud->parentCoinAnimation->children().size(), 30u) << "a flight makes no objects";
}

TEST_F(Collection, CoinsAppearAboutOneAFrameAndEachHidesOneSecondAfterItsFlightBegan) {
    Boot(50);
    hud->animCurveMove = engine::Curve::Linear(0, 0, 1, 1);
    // A fixed seed gives the same positions and durations on each run, so the range checks below
    // cannot pass or fail by chance.
    engine::Random::Get().InitState(7);
    // The sequence runs up to its first wait inside StartSequence, which is why the coins can be
    // checked before a frame is stepped.
    manager->StartSequence(hud->CoinMoveAnimation());
    EXPECT_EQ(ShownCoins(), 30) << "prepared and activated on the frame the flight starts";
    for (const auto& c : hud->liCurrentCoin) {
        const glm::vec2 p = c.CoinRect->anchoredPosition();
        // Offsets are whole numbers from -500 to 499, the span of an integer draw whose upper
        // bound is excluded.
        EXPECT_TRUE(p.x >= -500 && p.x <= 499 && p.y >= -500 && p.y <= 499 && p.x == std::floor(p.x));
        EXPECT_TRUE(c.MoveDuration >= 0.3f && c.MoveDuration <= 1.0f);
        EXPECT_TRUE(c.DisplayDuration >= 0.1f && c.DisplayDuration <= 0.5f);
        // Active but scaled to zero: the coins are on screen in name only until their turn to
        // appear.
        EXPECT_EQ(c.CoinRect->transform().localScale(), glm::vec3(0.0f));
    }
    Frames(31);
    EXPECT_EQ(hud->liCurrentCoin.back().CoinRect->transform().localScale().x > 0.0f, true)
        << "the last coin began to appear within about 30 frames";
    // Flights start one a frame after the appears; coin i flies from about frame 31 + i and is
    // hidden 60 frames (1 s) later, so the first hides while the last still flies.
    Frames(59);
    // Now 31 + 59 = 90 frames in: the first coin's second is over, while the last, flying from
    // about frame 60, has about half of its own left.
    EXPECT_LT(ShownCoins(), 30);
    EXPECT_GT(ShownCoins(), 0);
    // Brings the total to 130 frames, past the end of the last coin at about 31 + 29 + 60 = 120.
    Frames(40);
    EXPECT_EQ(ShownCoins(), 0);
    EXPECT_EQ(counter->text, "50") << "the flight never writes the counter";
}

TEST_F(Collection, AFlightEndingAtOneLandsOnTheMovingTargetAtHalfSize) {
    Boot();
    icon->transform().SetPosition({300, 1700, 0});
    manager->StartSequence(hud->CoinMoveAnimation());
    // Has to come after StartSequence, which draws the durations. Half a second is 30 frames of
    // flight, leaving about 30 more at rest before the coin hides.
    for (auto& c : hud->liCurrentCoin) c.MoveDuration = 0.5f;  // then rests on the target until 1 s
    // 40 frames of flight lie between the landing at 30 and the hiding at 60, so the coin is
    // resting on its target.
    Frames(30 + 40);  // the first coin's flight began about 40 frames ago
    icon->transform().SetPosition({250, 1650, 0});  // the target moves: followed next frame
    Frames(1);
    const auto& first = hud->liCurrentCoin.front();
    // A hidden coin would make the position and scale checks below meaningless.
    ASSERT_TRUE(first.CoinRect->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(first.CoinRect->transform().position(), glm::vec3(250, 1650, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(first.CoinRect->transform().localScale().x, 0.5f);
}

TEST_F(Collection, AFlightOfNoLengthIsAtTheTargetAtOnceAndTimeScaleZeroHaltsTheFlight) {
    Boot();
    // Zero would make progress a division by zero, and a negative length would run it backwards;
    // both must count as already arrived.
    for (float length : {0.0f, -1.0f}) {
        hud->minMoveDurationSpeed = length;
        hud->maxMoveDurationSpeed = 0.5f;  // the draw spans [length, 0.5]; force the record below
        manager->StartSequence(hud->CoinMoveAnimation());
        // Overwrites the drawn values so that each coin has exactly the length under test.
        for (auto& c : hud->liCurrentCoin) c.MoveDuration = length;
        Frames(33);  // the first coin's flight has begun
        const glm::vec3 p = hud->liCurrentCoin.front().CoinRect->transform().position();
        // Checked apart from the distance, so a NaN position is reported as such together with its
        // length.
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << length;
        EXPECT_NEAR(glm::distance(p, icon->transform().position()), 0.0f, 1e-3f) << length;
        Frames(70);
    }
    hud->minMoveDurationSpeed = 0.3f;
    hud->maxMoveDurationSpeed = 1.0f;
    manager->StartSequence(hud->CoinMoveAnimation());
    // Five frames leave the first coins partway through appearing, so a flight that kept running
    // would show in their scale.
    Frames(5);
    e->time().SetTimeScale(0.0f);
    const glm::vec3 scale = hud->liCurrentCoin.front().CoinRect->transform().localScale();
    // Five seconds of real time, longer than a whole flight: unchanged scales show that it runs on
    // game time.
    Frames(300);
    EXPECT_EQ(hud->liCurrentCoin.front().CoinRect->transform().localScale(), scale);
    EXPECT_EQ(ShownCoins(), 30);
    e->time().SetTimeScale(1.0f);
}

TEST_F(Collection, TheEndScreenShowsTheOutcomeAndARewardOfThirtyToNinetyEight) {
    Boot();
    struct Case {
        bool victory;
        int titleId, captionId;
    } cases[] = {{true, 53, 15}, {false, 54, 19}};
    for (const Case& c : cases) {
        // Hidden beforehand, so the check below can only pass if EndGame shows it again.
        claim->gameObject().SetActive(false);
        GameManager::Instance->EndGame(c.victory);
        EXPECT_EQ(end->isSessionSucces, c.victory);
        EXPECT_TRUE(claim->gameObject().activeSelf()) << "the collect control comes back at each level end";
        EXPECT_EQ(title->text, TextIds::Text(c.titleId));
        EXPECT_EQ(caption->text, TextIds::Text(c.captionId));
        EXPECT_EQ(reward->text, std::to_string(end->collectedCoins));
    }
    // Both start outside the expected range, so the first draw replaces them.
    int64_t lo = 1000, hi = 0;
    // With 69 possible values drawn evenly, the chance of missing a given one in 2000 draws is
    // about 2 in 10^13, so both ends can be required exactly.
    for (int i = 0; i < 2000; ++i) {
        end->UIEndGame(i % 2 == 0);
        lo = std::min(lo, end->collectedCoins);
        hi = std::max(hi, end->collectedCoins);
    }
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 98);
}

TEST_F(Collection, TheCountMovesOneCoinEveryTwoFramesForASecondThenJumps) {
    struct Case {
        int64_t reward;
        int steps;  // coins counted one at a time before the jump
    } cases[] = {
        {30, 30},  // all counted within the second
        {98, 30},  // 0.02 s waits last two 1/60 s frames: 30 steps in a second, then the rest at once
    };
    for (const Case& c : cases) {
        SaveManager::saveContainer->progression.coins = 500;
        // The manager is made in the first round only; the second reuses it, with the balance put
        // back to 500 by the line above.
        if (!manager) Boot(500);
        end->collectedCoins = c.reward;
        std::vector<std::string> rewards{}, counters{};
        manager->StartSequence(end->CollectCoinsCoutdownEnd());
        EXPECT_EQ(Saved(), 500 + c.reward) << "credited on the first frame";
        for (int f = 0; f < 70; ++f) {
            // Records both labels when the reward text changes, so equal indices in the two lists
            // belong to the same step. The first entry is taken before a frame is stepped: the
            // first coin has moved by then.
            if (rewards.empty() || rewards.back() != reward->text) {
                rewards.push_back(reward->text);
                counters.push_back(counter->text);
            }
            Frames(1);
        }
        // A reward of 30 gives 30 texts, 29 down to 0. A reward of 98 gives 97 down to 68 and then
        // one jump to 0, 31 in all, while the counter goes from 530 to 598.
        ASSERT_EQ(int(rewards.size()), c.steps + (c.reward > c.steps ? 1 : 0)) << c.reward;
        for (int i = 0; i < c.steps; ++i) {
            EXPECT_EQ(rewards[i], std::to_string(c.reward - 1 - i)) << c.reward << " step " << i;
            EXPECT_EQ(counters[i], std::to_string(500 + 1 + i)) << c.reward << " step " << i;
        }
        EXPECT_EQ(reward->text, "0");
        EXPECT_EQ(counter->text, std::to_string(500 + c.reward));
        EXPECT_EQ(end->collectedCoins, 0);
    }
}

TEST_F(Collection, TheCountSaturatesAtTheLargestBalance) {
    // Leaves room for 10 coins while 98 are paid, so a plain addition would pass the limit.
    Boot(Coins::kMax - 10);
    end->collectedCoins = 98;
    manager->StartSequence(end->CollectCoinsCoutdownEnd());
    EXPECT_EQ(Saved(), Coins::kMax);
    Frames(70);
    EXPECT_EQ(counter->text, std::to_string(Coins::kMax));
}

TEST_F(Collection, TheCollectPressRunsCountFlightFadeResetAndScreensInOrder) {
    Boot(100);
    GameManager::Instance->StartGame();
    GameManager::Instance->EndGame(true);
    // The reward is drawn at random, so the expected balance is built from the amount really
    // offered.
    const int64_t amount = end->collectedCoins;
    Take();
    claim->Click();
    EXPECT_FALSE(claim->gameObject().activeSelf()) << "hidden on the press: no second press";
    EXPECT_EQ(Saved(), 100 + amount) << "in the record at once";
    claim->Click();
    EXPECT_EQ(Saved(), 100 + amount);
    int frame = 0, resetFrame = -1, fadeShown = -1;
    // Runs until the reset has come and the fade is gone again; the limit of 400 frames ends the
    // loop if either fails to happen.
    for (; frame < 400 && (resetFrame < 0 || fade->IsShown()); ++frame) {
        Frames(1);
        if (fadeShown < 0 && fade->IsShown()) fadeShown = frame;
        if (resetFrame < 0 && resets == 1) {
            resetFrame = frame;
            EXPECT_FLOAT_EQ(fade->fadeImage->color.a, 1.0f) << "the display is fully black at the reset";
            EXPECT_EQ(ShownCoins(), 0) << "the flight is over";
        }
    }
    EXPECT_EQ(resets, 1);
    // Flight starter: 30 appear + 30 move starts at 0.01 s, about 60 frames; then 0.5 s (30
    // frames) before the fade, whose 0.5 s (30 frames) ends with the reset.
    EXPECT_NEAR(fadeShown, 90, 3);
    EXPECT_NEAR(resetFrame, 120, 3);
    EXPECT_FALSE(fade->IsShown()) << "the fade cleared";
    Strings screens;
    // Keeps the screen lines in the order they were logged and leaves out those of the fade, which
    // is timed above.
    for (const std::string& l : Take())
        if (l.rfind("screen", 0) == 0 && l.find("Fade") == std::string::npos) screens.push_back(l);
    EXPECT_EQ(screens, (Strings{"screen EndScreen shown=false", "screen StartScreen shown=true",
                                "screen HUDHigh shown=true"}))
        << "HUDLow was already shown since the level end";
    EXPECT_TRUE(hud->IsShown());
}

TEST_F(Collection, ASecondGameEndDuringTheCollectionPaysNothingMore) {
    Boot(0);
    GameManager::Instance->EndGame(true);
    const int64_t amount = end->collectedCoins;
    claim->Click();
    // Ten frames in, the collection is still running, long before its reset at about frame 120.
    Frames(10);
    Take();
    // The outcome differs from the first on purpose: had the end screen accepted it, the success
    // flag would turn false.
    GameManager::Instance->EndGame(false);
    EXPECT_FALSE(claim->gameObject().activeSelf()) << "not re-armed";
    EXPECT_EQ(end->isSessionSucces, true);
    ASSERT_FALSE(Take().empty());
    // Long enough for the flight, the fade and the reset to finish, so a second payment would have
    // shown by now.
    Frames(200);
    EXPECT_EQ(Saved(), amount);
    EXPECT_EQ(resets, 1);
    GameManager::Instance->EndGame(false);  // after the reset: a new level end arms it again
    EXPECT_TRUE(claim->gameObject().activeSelf());
}

TEST_F(Collection, MissingScreensAreOneErrorAndTheCreditSaveAndResetStillHappen) {
    Boot(10);
    // Cleared after Boot, because the manager was given its screens there.
    manager->fadeScreen = nullptr;
    manager->hudLowScreen = nullptr;
    GameManager::Instance->EndGame(false);
    const int64_t amount = end->collectedCoins;
    Take();
    claim->Click();
    Frames(120);
    Strings errors;
    for (const std::string& l : Take())
        if (l.rfind("log error", 0) == 0) errors.push_back(l);
    // Both missing screens are named in a single line, and the comparison of the whole list rules
    // out a second error.
    EXPECT_EQ(errors, (Strings{"log error: UIManager: the collection has no hudLowScreen, fadeScreen (is the screen in "
                               "the UI scene and active?); it goes on without"}));
    EXPECT_EQ(Saved(), 10 + amount);
    EXPECT_EQ(resets, 1);
}
