// The screen registry: name lookups, start-up order, bouncy buttons and the pop-in.

#include "ScreensFixture.h"

#include "engine/sequence/SequenceRunner.h"

using Vorrel::ScreenUI;
using Strings = std::vector<std::string>;

TEST_F(ScreensFixture, BootClearsThenShowsHUDLowStartScreenHUDHighInThatOrder) {
    ScreenUI& hudHigh = Screen("HUDHigh");
    ScreenUI& start = Screen("StartScreen");
    ScreenUI& end = Screen("EndScreen");
    ScreenUI& hudLow = Screen("HUDLow");
    // Screen() leaves each content root hidden, so EndScreen is the one screen here with something
    // to hide. That is why the expected trace has a single shown=false entry.
    end.parentGO->SetActive(true);  // laid out visible: ClearScreens hides it
    // The list order differs from the expected show order on purpose: StartScreen comes before
    // HUDLow here but after it in the trace, so walking the list would fail the comparison.
    Manager({&hudHigh, &start, &end, &hudLow});
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Strings{"screen EndScreen shown=false", "screen HUDLow shown=true",
                               "screen StartScreen shown=true", "screen HUDHigh shown=true"}));
    EXPECT_TRUE(start.IsShown());
    EXPECT_FALSE(end.IsShown());
}

TEST_F(ScreensFixture, ALookupTakesTheFirstExactMatchAndAMissDoesNothing) {
    ScreenUI& first = Screen("Shop");
    ScreenUI& second = Screen("Shop");
    ScreenUI& other = Screen("shop");
    Manager({&first, &second, &other});
    Frames(1);
    // Drops the start-up records so that the later comparison sees just the lookups made below.
    Take();
    Vorrel::UIManager::StaticShowScreen(true, "Shop");
    EXPECT_TRUE(first.IsShown());
    EXPECT_FALSE(second.IsShown()) << "only the first of two equal names is ever reached";
    EXPECT_FALSE(other.IsShown()) << "names compare case-sensitively";
    Vorrel::UIManager::StaticShowScreen(true, "Nowhere");
    Vorrel::UIManager::StaticShowScreen(true, "");
    EXPECT_EQ(Take(), (Strings{"screen Shop shown=true"})) << "a miss shows nothing and says nothing";
    manager->HideScreen("Shop");
    EXPECT_FALSE(first.IsShown());
}

TEST_F(ScreensFixture, ALookupWithoutAManagerIsHarmless) {
    ScreenUI& s = Screen("StartScreen");
    // The fixture sets Instance to null and this test makes no manager, so the static call has
    // nothing to forward to.
    Vorrel::UIManager::StaticShowScreen(true, "StartScreen");
    EXPECT_FALSE(s.IsShown());
}

TEST_F(ScreensFixture, AManagerMadeWithoutASaveRecordAsksForTheBootSceneAndStaysInert) {
    // The record has to go before Manager() runs, because the manager decides whether to register
    // itself when its component is added.
    Vorrel::SaveManager::saveContainer.reset();
    ScreenUI& s = Screen("StartScreen");
    Manager({&s});
    EXPECT_FALSE(Vorrel::UIManager::Instance);
    Frames(1);
    EXPECT_FALSE(s.IsShown()) << "no start-up switches without a record";
}

TEST_F(ScreensFixture, AScreenWithoutAParentChildIsReportedAndIgnored) {
    // Built with Element() because Screen() would add the "Parent" child whose absence is tested.
    engine::GameObject& o = Element("Broken", *canvas);
    auto& s = o.AddComponent<ScreenUI>();
    s.ShowScreen(true);
    EXPECT_FALSE(s.IsShown());
    // Checks the number of records, not the wording, so the message may change freely.
    ASSERT_EQ(Take().size(), 1u);
}

namespace {
// Both button lists are filled in the same order, so index i in Scales() is the button that pops
// in place i.
struct Bouncy : ScreensFixture {
    ScreenUI* screen = nullptr;
    std::vector<engine::Transform*> buttons;
    void SetUp() override {
        screen = &Screen("EndScreen");
        for (const char* n : {"Claim", "NoThanks", "Shop"}) {
            engine::Transform& b = Element(n, *screen->parentGO).transform();
            buttons.push_back(&b);
            screen->bouncyButtons.push_back(&b);
        }
        // Manager() installs a linear 0 to 1 pop curve, which makes a button's scale equal to its
        // elapsed share of the 0.3 s pop.
        Manager({screen});
        Frames(1);
    }
    std::vector<float> Scales() const {
        std::vector<float> s;
        for (auto* b : buttons) s.push_back(b->localScale().x);
        return s;
    }
};
}  // namespace

TEST_F(Bouncy, ButtonsShrinkAtOnceThenPopOneAfterAnotherOnRealTime) {
    e->time().SetTimeScale(0.0f);  // pop-ins follow real time
    screen->ShowScreen(true);
    EXPECT_EQ(Scales(), (std::vector<float>{0, 0, 0}));
    Frames(9);  // 0.15 s: the first button half-way along a linear pop curve
    EXPECT_NEAR(Scales()[0], 0.5f, 1e-3f);
    EXPECT_EQ(Scales()[1], 0.0f);
    Frames(10);  // 0.3 s plus a frame: the first is done, the second has begun
    EXPECT_EQ(Scales()[0], 1.0f);
    // One frame into its pop the second button is at (1/60) / 0.3, about 0.056, hence the
    // tolerance of 0.06.
    EXPECT_NEAR(Scales()[1], 0.0f, 0.06f);
    EXPECT_EQ(Scales()[2], 0.0f);
    // Each of the two remaining pops gets 19 frames: 18 make 0.3 s and one absorbs rounding in the
    // summed frame times.
    Frames(2 * 19);
    EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1})) << "three pops of 0.3 s, each awaited";
}

TEST_F(Bouncy, HidingStillShrinksAndPopsTheHiddenButtons) {
    screen->ShowScreen(true);
    // 60 frames are 1 s, longer than the 0.9 s of three pops, so no pop from showing is still
    // under way when the screen is hidden.
    Frames(60);
    screen->ShowScreen(false);
    EXPECT_EQ(Scales(), (std::vector<float>{0, 0, 0}));
    Frames(60);
    EXPECT_EQ(Scales(), (std::vector<float>{1, 1, 1}));
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(ScreensFixture, AnEmptyBouncyListStartsNothing) {
    ScreenUI& s = Screen("HUDLow");
    Manager({&s});
    // Start-up shows HUDLow in this frame, so the show path has run with an empty list before the
    // count is read.
    Frames(1);
    EXPECT_EQ(e->Module<engine::SequenceRunner>().count(), 0u);
}

TEST_F(ScreensFixture, ObjectPopFollowsTheCurveAndEndsAtOne) {
    ScreenUI& s = Screen("HUDLow");
    Manager({&s});
    manager->animationPop = engine::Curve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    engine::GameObject& target = Element("Target", *canvas);
    target.SetActive(false);
    // StartSequence runs the first step within the call, so the target is active before a frame
    // has passed.
    s.StartSequence(manager->ObjectPop(0.6f, &target.transform()));
    EXPECT_TRUE(target.activeSelf()) << "the pop activates its target";
    Frames(18);  // 0.3 s: the curve's overshoot key
    EXPECT_NEAR(target.transform().localScale().x, 1.2f, 1e-4f);
    // 37 frames in all are about 0.617 s, past the 0.6 s duration, so the scale is compared with
    // exactly 1.
    Frames(19);
    EXPECT_EQ(target.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(ScreensFixture, ObjectPopWithNoDurationSetsScaleOneAtOnce) {
    ScreenUI& s = Screen("HUDLow");
    Manager({&s});
    engine::GameObject& target = Element("Target", *canvas);
    // NaN is listed because every ordered comparison with it is false, so a plain test for d <= 0
    // would miss it.
    for (float d : {0.0f, -1.0f, std::nanf("")}) {
        // Reset on each round, or the 1 left by the previous duration would satisfy the check.
        target.transform().SetLocalScale({0, 0, 0});
        engine::SequenceHandle h = s.StartSequence(manager->ObjectPop(d, &target.transform()));
        EXPECT_EQ(target.transform().localScale(), glm::vec3(1.0f)) << d;
        EXPECT_FALSE(h.running()) << d;
    }
}
