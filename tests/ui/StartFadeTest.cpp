// The start screen's set-up and countdown, the start control, the fade and the idle blink.

#include "ScreensFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/ScreenFade.h"
#include "ui/StartScreen.h"
#include "ui/UIButtonAction.h"
#include "ui/UIIdleAnimation.h"

using Vorrel::StartScreen;
using Strings = std::vector<std::string>;
using Vorrel::ScreenUI;

namespace {
// SetUp wires the screen but makes no manager. Each test first adjusts the settings or the timer
// and then calls Boot, which runs the start-up frame and discards its records.
struct Start : ScreensFixture {
    Vorrel::BuildSettings build;
    Vorrel::GameSettings game;
    StartScreen* start = nullptr;
    engine::Label* prompt = nullptr;
    engine::Label* timer = nullptr;
    engine::Label* title = nullptr;
    int starts = 0;

    void SetUp() override {
        build.gameName = "Tunnix";
        start = &Screen<StartScreen>("StartScreen");
        start->buildSettings = &build;
        // The screen gets the address of the fixture's settings, so a test can still change them
        // before Boot.
        start->gameSettings = &game;
        auto label = [&](const char* name) { return &Element(name, *start->parentGO).AddComponent<engine::Label>(); };
        prompt = label("Prompt");
        timer = label("Timer");
        title = label("Title");
        start->tapToPlayMessage = prompt;
        start->startTimerText = timer;
        start->gameTitle = title;
        start->tutoTapSwerve = &Element("Swerve", *start->parentGO);
        start->tutoTapHold = &Element("Hold", *start->parentGO);
        start->tutoTapSlide = &Element("Slide", *start->parentGO);
        // Counts the starts instead of setting a flag, so a game started twice shows up as 2.
        Vorrel::GameManager::OnGameStart.Add([this] { ++starts; }, canvas);
    }
    void Boot() {
        Manager({start});
        Frames(1);
        Take();
    }
    // The order swerve, hold, slide must match the rows of the tutorial table.
    std::vector<bool> Tutos() const {
        return {start->tutoTapSwerve->activeSelf(), start->tutoTapHold->activeSelf(), start->tutoTapSlide->activeSelf()};
    }
};
}  // namespace

TEST_F(Start, SetUpWritesTheTitleAndShowsExactlyTheChosenTutorial) {
    using T = Vorrel::eTutoOnScreen;
    const struct {
        T tuto;
        std::vector<bool> shown;  // swerve, hold, slide
    } rows[] = {
        {T::None, {false, false, false}},
        {T::TapSwerve, {true, false, false}},
        {T::TapHold, {false, true, false}},
        {T::TapSlide, {false, false, true}},
        {T::VirtualStickTuto, {false, false, false}},  // the stick shows its own hand instead
    };
    game.tutoOnStartScreen = T::TapSlide;
    Boot();
    EXPECT_EQ(title->text, "Tunnix");
    EXPECT_FALSE(timer->gameObject().activeSelf());
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    // The rows run on one screen without a reset, so each choice must also switch off the tutorial
    // shown by the row before.
    for (const auto& row : rows) {
        start->SetVisualTutoOnScreen(row.tuto);
        EXPECT_EQ(Tutos(), row.shown) << int(row.tuto);
    }
}

TEST_F(Start, ADisabledPromptStaysHiddenAfterACountdown) {
    game.disableTapToPlayText = true;
    start->hasTimer = true;
    start->startTimerDuration = 1;
    Boot();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    manager->OnClickStartGame();
    // One second of countdown and one of GO ! take about 120 frames, so 200 run well past the
    // start.
    Frames(200);
    EXPECT_EQ(starts, 1);
    // A finished countdown brings the prompt back in the default settings; here the setting has to
    // win over that.
    EXPECT_FALSE(prompt->gameObject().activeSelf());
}

TEST_F(Start, WithoutATimerThePressStartsTheGameAtOnceAndSwitchesTheScreens) {
    ScreenUI& hudLow = Screen("HUDLow");
    // Boot would register the start screen alone, and this test needs HUDLow in the manager as
    // well.
    Manager({start, &hudLow});
    Frames(1);
    Take();
    manager->OnClickStartGame();
    // The order is part of the check: the hub announces the start, then the screens are switched,
    // and the analytics record comes last.
    EXPECT_EQ(Take(), (Strings{"hub OnGameStart", "screen StartScreen shown=false", "screen HUDLow shown=false",
                               "analytics Level1 Start"}));
    EXPECT_EQ(starts, 1);
}

TEST_F(Start, ACountdownOfThreeShowsThreeTwoOneThenGoForOneSecondAndStartsOnce) {
    start->hasTimer = true;
    start->startTimerDuration = 3;
    Boot();
    std::vector<std::string> seen;
    // -1 stands for "not seen yet"; the loop below ends once startFrame is set.
    int goFrame = -1, startFrame = -1;
    manager->OnClickStartGame();
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    EXPECT_TRUE(timer->gameObject().activeSelf());
    // Read before any frame has run, so the press itself must have written the first number.
    seen.push_back(timer->text);
    // The start is due by about frame 241, so the limit of 300 just keeps a countdown that never
    // ends from hanging the test.
    for (int frame = 1; frame <= 300 && startFrame < 0; ++frame) {
        if (frame == 30) manager->OnClickStartGame();  // a second press is ignored
        Frames(1);
        // Stores a text only when it changes, which reduces some sixty equal frames per number to
        // one entry.
        if (timer->text != seen.back()) seen.push_back(timer->text);
        if (goFrame < 0 && timer->text == "GO !") goFrame = frame;
        if (starts > 0) startFrame = frame;
    }
    EXPECT_EQ(seen, (Strings{"3", "2", "1", "GO !"}));
    // 3 s of frame steps; the float sum of 180 steps may leave a hair above 0, so one more frame.
    EXPECT_GE(goFrame, 180);
    EXPECT_LE(goFrame, 181);
    // Measured from goFrame, because the allowed extra frame of the countdown would shift an
    // absolute number.
    EXPECT_EQ(startFrame - goFrame, 60) << "GO ! for 1 s of game time";
    // Had the press at frame 30 begun a second countdown, it would end near frame 270. These 120
    // frames run past that point, so a second start would be counted.
    Frames(120);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(timer->gameObject().activeSelf());
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    Strings timers;
    // The trace also holds the records of the start itself, so the countdown's entries are picked
    // out. Four entries mean each text was reported once and not on every frame.
    for (const std::string& l : Take())
        if (l.find("timer=") != std::string::npos) timers.push_back(l);
    EXPECT_EQ(timers, (Strings{"screen StartScreen timer=3", "screen StartScreen timer=2", "screen StartScreen timer=1",
                               "screen StartScreen timer=GO !"}));
}

TEST_F(Start, ACountdownOfZeroWritesGoOnThePressFrameAndStartsOneSecondLater) {
    start->hasTimer = true;
    Boot();
    manager->OnClickStartGame();
    EXPECT_EQ(timer->text, "GO !");
    // 59 frames and then one more pin the start to the sixtieth frame, neither earlier nor later.
    Frames(59);
    EXPECT_EQ(starts, 0);
    Frames(1);
    EXPECT_EQ(starts, 1);
}

TEST_F(Start, TheCountdownStandsStillAtTimeScaleZero) {
    start->hasTimer = true;
    start->startTimerDuration = 2;
    Boot();
    e->time().SetTimeScale(0.0f);
    manager->OnClickStartGame();
    // Ten seconds of real time, far more than the countdown and GO ! need, so a timer on real time
    // would have started the game.
    Frames(600);
    EXPECT_EQ(timer->text, "2");
    EXPECT_EQ(starts, 0);
}

TEST_F(Start, TheStartControlInContentStartsTheGame) {
    Boot();
    auto& button = Element("StartControl", *start->parentGO).AddComponent<engine::Button>();
    // No click handler is attached here: the added component alone has to connect the button to
    // the start.
    button.gameObject().AddComponent<Vorrel::UIButtonAction>();
    button.Click();
    EXPECT_EQ(starts, 1);
}

namespace {
// No manager is made, so the fades must work from the screen and its image alone. With the linear
// curve, alpha equals the elapsed share of the fade.
struct Fade : ScreensFixture {
    Vorrel::ScreenFade* fade = nullptr;
    engine::Image* image = nullptr;
    void SetUp() override {
        engine::GameObject& o = Element("Fade", *canvas);
        engine::GameObject& root = Element("Parent", o);
        image = &root.AddComponent<engine::Image>();
        root.SetActive(false);
        // Added once the "Parent" child exists, the same order that Screen() uses.
        fade = &o.AddComponent<Vorrel::ScreenFade>();
        fade->fadeCurve = engine::Curve::Linear(0, 0, 1, 1);
        e->time().SetTimeScale(0.0f);  // fades follow real time
        Take();
    }
};
}  // namespace

TEST_F(Fade, HalfASecondIsThirtyFramesAtTimeScaleZero) {
    engine::SequenceHandle h = fade->StartSequence(fade->FadeOut(0.5f, {0.1f, 0.2f, 0.3f, 0.0f}));
    EXPECT_TRUE(fade->IsShown());
    EXPECT_EQ(image->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.0f));
    // 15 frames are 0.25 s, half of the 0.5 s fade, so alpha is 0.5.
    Frames(15);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    // 29 frames in all reach about 0.97, so the fade must still be running; the thirtieth ends it.
    Frames(14);
    EXPECT_TRUE(h.running());
    EXPECT_LT(image->color.a, 1.0f);
    Frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(image->color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "exactly 1; the colour's own alpha is never used";
    EXPECT_TRUE(fade->IsShown()) << "stays covering";

    // FadeOut raises alpha until the image covers the view, and FadeIn lowers it and then hides
    // the screen.
    h = fade->StartSequence(fade->FadeIn(0.5f, {0, 0, 0, 1}));
    Frames(30);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(fade->IsShown());
    // FadeIn finds the screen already shown, so it adds no second shown=true record.
    EXPECT_EQ(Take(), (Strings{"screen Fade shown=true", "screen Fade shown=false"}));
}

TEST_F(Fade, ADurationOfZeroSetsTheFinalAlphaOnItsFirstStep) {
    fade->StartSequence(fade->FadeOut(0.0f, {0, 0, 0, 1}));
    // Checked without stepping a frame: with no duration the whole fade completes inside
    // StartSequence.
    EXPECT_EQ(image->color.a, 1.0f);
    fade->StartSequence(fade->FadeIn(0.0f, {0, 0, 0, 1}));
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(fade->IsShown());
}

TEST(IdleBlink, FoldsTheCurveIntoZeroToOneWithAPingPongOfLengthOne) {
    // Values up to 1 stay, and those from 1 to 2 run back down, so 1.4 gives 2 - 1.4 = 0.6. The
    // pattern repeats every 2: 3.25 becomes 1.25 and then 0.75. Negative input is mirrored, and
    // NaN gives 0 so that it cannot reach a colour.
    const std::pair<float, float> rows[] = {{0.3f, 0.3f}, {1.4f, 0.6f}, {-0.5f, 0.5f}, {2.0f, 0.0f}, {1.0f, 1.0f},
                                            {3.25f, 0.75f}, {std::nanf(""), 0.0f}};
    for (auto [v, alpha] : rows) EXPECT_NEAR(Vorrel::UIIdleAnimation::PingPong01(v), alpha, 1e-5f) << v;
}

TEST_F(ScreensFixture, IdleBlinkRisesAndFallsOnGameTimeKeepingTheLabelColour) {
    engine::GameObject& o = Element("Prompt", *canvas);
    auto& label = o.AddComponent<engine::Label>();
    label.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Kept inactive until the label and curve are set, so the component does not start without
    // them.
    o.SetActive(false);
    auto& blink = o.AddComponent<Vorrel::UIIdleAnimation>();
    blink.textToBlink = &label;
    blink.curve = engine::Curve::Linear(0, 0, 1, 2);  // 0 to 2 over a second
    o.SetActive(true);
    // No frame has run before this, so game time starts at 0 and the 30 frames give exactly half
    // of the curve.
    Frames(30);  // game time 0.5 s: the curve at 1
    EXPECT_NEAR(label.color.a, 1.0f, 1e-3f);
    EXPECT_EQ(glm::vec3(label.color), glm::vec3(0.2f, 0.4f, 0.6f));
    Frames(30);
    EXPECT_NEAR(label.color.a, 0.0f, 1e-4f) << "2 folds back to 0 at 1 s";
}

TEST_F(Start, TheFadeCatchesTapsWhileItCovers) {
    engine::GameObject& control = Element("StartControl", *start->parentGO);
    control.AddComponent<engine::Image>();
    control.AddComponent<engine::Button>();
    control.AddComponent<Vorrel::UIButtonAction>();
    engine::GameObject& fadeObject = Element("Fade", *canvas);  // later sibling: drawn and hit on top
    engine::GameObject& cover = Element("Parent", fadeObject);
    cover.AddComponent<engine::Image>();
    cover.SetActive(false);
    auto& fade = fadeObject.AddComponent<Vorrel::ScreenFade>();
    Boot();
    // With no duration the cover is complete at once, which is why this test sets no fade curve.
    fade.StartSequence(fade.FadeOut(0.0f, {0, 0, 0, 1}));
    // The number of the next frame to run, from which both taps are placed.
    const long f = e->time().frameCount() + 1;
    // A tap is a press and a release one frame later at 540, 960, the centre of the 1080 by 1920
    // screen, where the full-canvas control and cover overlap.
    auto tap = [](long frame) {
        return std::to_string(frame) + " down 0 540 960\n" + std::to_string(frame + 1) + " up 0 540 960\n";
    };
    Script(tap(f) + tap(f + 4));
    // Runs frames f to f + 2, which contain the whole first tap, pressed at f and released at f +
    // 1.
    Frames(3);
    EXPECT_EQ(starts, 0) << "the covering fade took the tap";
    // The cover must go before frame f + 4, when the second tap begins. The last three frames end
    // at f + 5 with its release, so the control receives a complete click.
    fade.StartSequence(fade.FadeIn(0.0f, {0, 0, 0, 1}));
    Frames(3);
    EXPECT_EQ(starts, 1);
}
