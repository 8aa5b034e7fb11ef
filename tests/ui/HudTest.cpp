// The upper HUD: the choice of display, the progress bar, the step row, the virtual stick, and
// the screen switches at the end of a game.

#include "ScreensFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/LanguageClient.h"
#include "ui/TextIds.h"
#include "ui/UITutoHand.h"

using Vorrel::LevelProgressionStep;
using Vorrel::ScreenHUDHigh;
using Type = Vorrel::LevelSettings::LevelProgressionType;
using LevelType = Vorrel::LevelSettings::LevelType;
using Strings = std::vector<std::string>;
using Vorrel::ScreenUI;

namespace {
// Checks how the upper HUD picks a display and fills it, how the virtual stick follows a finger,
// and what changes on screen when a game ends. Hud builds the bar, a row of eight pins and their
// pictures by hand; World then puts a world into the catalogue and sets the player's place in it.
// Describe and Row turn the pins into short text, so that a whole row is compared at once. Stick
// and EndOfGame extend the fixture and run its SetUp first, since they add to the HUD it made.
struct Hud : ScreensFixture {
    // The HUD keeps the address of this object, so a test changes a setting here and the HUD sees
    // it the next time it reads it.
    Vorrel::GameSettings game;
    ScreenHUDHigh* hud = nullptr;
    engine::GameObject* bar = nullptr;
    engine::GameObject* row = nullptr;
    engine::Label* current = nullptr;
    engine::Label* next = nullptr;
    engine::Label* barWorld = nullptr;
    engine::Label* rowWorld = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* head = nullptr;
    engine::Transform* startEnd[2] = {};
    engine::RectTransform* line = nullptr;
    engine::Image* pictures[2] = {};
    std::vector<LevelProgressionStep*> pins;

    // Creates no manager: tests that need the game flow call Manager themselves once the catalogue
    // is set, and the others call the HUD directly.
    void SetUp() override {
        hud = &Screen<ScreenHUDHigh>("HUDHigh");
        hud->gameSettings = &game;
        engine::GameObject& root = *hud->parentGO;
        bar = &Element("Bar", root);
        current = &Element("Current", *bar).AddComponent<engine::Label>();
        next = &Element("Next", *bar).AddComponent<engine::Label>();
        barWorld = &Element("World", *bar).AddComponent<engine::Label>();
        fill = &Element("Fill", *bar).AddComponent<engine::Image>();
        head = &Element("Head", *bar).AddComponent<engine::Image>();
        startEnd[0] = &engine::GameObject::Create("Start", &bar->transform()).transform();
        startEnd[1] = &engine::GameObject::Create("End", &bar->transform()).transform();
        // The ends lie 800 units apart on one height, so progress p puts the head at x = 100 +
        // 800p.
        startEnd[0]->SetPosition({100, 1700, 0});
        startEnd[1]->SetPosition({900, 1700, 0});
        auto& b = hud->progressionBar;
        // Filled by position: the values must stay in the order in which the structure declares
        // its fields.
        b = {bar, current, next, barWorld, fill, head, startEnd[0], startEnd[1]};

        row = &Element("Row", root);
        auto& s = hud->progressionSteps;
        s.progressStep = row;
        pictures[0] = &Element("CurrentWorld", *row).AddComponent<engine::Image>();
        pictures[1] = &Element("NextWorld", *row).AddComponent<engine::Image>();
        s.currentEnvironmentImage = pictures[0];
        s.nextEnvironmentImage = pictures[1];
        rowWorld = &Element("World", *row).AddComponent<engine::Label>();
        s.worldText = rowWorld;
        line = &engine::GameObject::Create("Line", &row->transform()).AddComponent<engine::RectTransform>();
        // The width is a placeholder which the row replaces when it is laid out; the height of 14
        // has to survive that.
        line->SetSizeDelta({10, 14});
        s.lineTransform = line;
        // Eight pins are the capacity of the row, the number quoted in the error about a world
        // that is too long.
        for (int i = 0; i < 8; ++i) pins.push_back(&Pin(*row, i));
        for (auto* p : pins) s.stepLevelList.push_back(p);

        // Three pictures, few enough that world 3 already has to wrap round for its next one.
        catalogue.worldEnvironmentSprites = {{"sprites/world_1.png"}, {"sprites/world_2.png"}, {"sprites/world_3.png"}};
    }
    // Builds one pin with its base, current and completed images and its two markers, all below a
    // Visual child. Describe reads the pin's own object to see whether it is hidden, so the HUD is
    // expected to switch that one and not the child.
    LevelProgressionStep& Pin(engine::GameObject& parent, int i) {
        engine::GameObject& o = Element("Pin" + std::to_string(i), parent);
        engine::GameObject& visual = Element("Visual", o);
        auto image = [&](const char* n) { return &Element(n, visual).AddComponent<engine::Image>(); };
        engine::Image* base = image("Base");
        engine::Image* cur = image("Current");
        engine::Image* done = image("Complete");
        engine::GameObject& boss = Element("Boss", visual);
        engine::GameObject& bonus = Element("Bonus", visual);
        auto& pin = o.AddComponent<LevelProgressionStep>();
        pin.parent = &visual.transform();
        pin.levelStepImage = base;
        pin.levelStepCurrentLvlImage = cur;
        pin.levelStepCompleteLvlImage = done;
        pin.bossPinObject = &boss;
        pin.bonusPinObject = &bonus;
        return pin;
    }
    /// A world of `types` as the current world, the player at `position`.
    void World(std::vector<LevelType> types, int position, int worldNumber = 1) {
        // Sets the game to work in worlds as well, which is what makes the bar show the world
        // label in place of level numbers.
        catalogue.levelProgressionType = Type::Step;
        Vorrel::LevelSettings::WorldLevel w;
        for (LevelType t : types) w.subLevels.push_back({nullptr, t, {}});
        // Replaces the whole list, so a second call in a test starts from one world again. The
        // world number is set apart from this index 0 and may be 3, for instance.
        catalogue.worldLevels = {w};
        levels->currentWorldIndex = 0;
        levels->currentWorldNumber = worldNumber;
        levels->currentStepLevelWorldIndex = position;
    }
    /// A pin as text: hidden "-", else overlay (e empty, c current, f completed) and marker
    /// (. none, B boss, b bonus).
    static std::string Describe(const LevelProgressionStep& p) {
        if (!p.gameObject().activeSelf()) return "-";
        // The current overlay is looked at first, so a pin that showed both would read "c" and not
        // reveal the other.
        std::string s = p.levelStepCurrentLvlImage->gameObject().activeSelf()    ? "c"
                        : p.levelStepCompleteLvlImage->gameObject().activeSelf() ? "f"
                                                                                 : "e";
        s += p.bossPinObject->activeSelf() ? "B" : p.bonusPinObject->activeSelf() ? "b" : ".";
        return s;
    }
    std::string Row() const {
        std::string s;
        // Puts a space before each pin but the first: two open levels followed by six hidden pins
        // read "c. e. - - - - - -".
        for (auto* p : pins) s += (s.empty() ? "" : " ") + Describe(*p);
        return s;
    }
};
}  // namespace

TEST_F(Hud, TheStartScreenTypeIsShownFirstAndTheGameplayTypeOnceThePlayStarts) {
    World({LevelType::Normal, LevelType::Boss}, 0);
    // Different types for the two phases, so that the switch at the start of play can be seen.
    catalogue.levelProgressionTypeOnStartScreen = Type::Step;
    catalogue.levelProgressionTypeOnGameplay = Type::Bar;
    Manager({hud});
    Frames(1);
    EXPECT_TRUE(row->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    // Drops what the start logged, leaving the list below to hold the lines of StartGame and their
    // order.
    Take();
    Vorrel::GameManager::Instance->StartGame();
    EXPECT_FALSE(row->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(Take(), (Strings{"hub OnGameStart", "screen HUDHigh display=Bar", "analytics Level1 Start"}));

    hud->ChooseDisplay(Type::None);
    EXPECT_FALSE(row->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(Take(), (Strings{"screen HUDHigh display=None"}));
}

TEST_F(Hud, TheBarShowsTheSavedLevelAndTheNextOrTheWorldLabelWhenWorkingInWorlds) {
    Vorrel::SaveManager::saveContainer->progression.level = 7;
    catalogue.levelProgressionType = Type::Bar;
    // A value left over from an earlier level, which the display must bring back to zero.
    fill->SetFillAmount(0.6f);
    hud->ChooseDisplay(Type::Bar);
    EXPECT_EQ(current->text, "7");
    EXPECT_EQ(next->text, "8");
    EXPECT_FALSE(barWorld->gameObject().activeSelf());
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "a fresh bar starts empty";

    // Switches the game to worlds while the bar stays the chosen display, so the level numbers
    // must give way to the label.
    World({LevelType::Normal}, 0, 3);
    hud->ChooseDisplay(Type::Bar);
    EXPECT_FALSE(current->gameObject().activeSelf());
    EXPECT_FALSE(next->gameObject().activeSelf());
    EXPECT_EQ(barWorld->text, Vorrel::TextIds::Format(Vorrel::TextIds::Text(Vorrel::TextIds::WorldLabel), "3"));
    // The check above would also pass if formatting dropped the number on both sides; this one
    // makes sure the 3 is really there.
    EXPECT_NE(barWorld->text.find('3'), std::string::npos);
}

TEST_F(Hud, SetProgressionClampsFollowsMovingEndsAndTreatsNonFiniteAsZero) {
    // Out of range values stop at the ends: 1.5 gives x = 900 and -0.2 gives 100. Infinity is not
    // treated as a large number but, like NaN, as zero.
    const struct {
        float progress;
        float fill;
        float x;
    } rows[] = {
        {0.25f, 0.25f, 300}, {1.5f, 1.0f, 900}, {-0.2f, 0.0f, 100},
        {std::nanf(""), 0.0f, 100}, {INFINITY, 0.0f, 100},
    };
    for (const auto& r : rows) {
        hud->SetProgression(r.progress);
        EXPECT_EQ(fill->fillAmount(), r.fill) << r.progress;
        EXPECT_NEAR(head->transform().position().x, r.x, 1e-3f) << r.progress;
    }
    startEnd[1]->SetPosition({500, 1500, 0});  // the ends are read on every call
    hud->SetProgression(0.5f);
    // Halfway between (100, 1700) and (500, 1500) is (300, 1600); both coordinates are checked, as
    // the ends now differ in height too.
    EXPECT_NEAR(head->transform().position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(head->transform().position().y, 1600.0f, 1e-3f);
}

TEST_F(Hud, TheStepRowMarksDoneCurrentAndLaterLevelsWithTheirMarkers) {
    // Position 2 is the third level: two before it are done, two after it are open, and the three
    // unused pins must be hidden. One of the done levels is a boss, so that its marker has
    // something to lose.
    World({LevelType::Normal, LevelType::Boss, LevelType::Normal, LevelType::Bonus, LevelType::Boss}, 2, 3);
    hud->ChooseDisplay(Type::Step);
    EXPECT_EQ(Row(), "f. f. c. eb eB - - -") << "done levels lose their markers; the current keeps its own";
    // The row remembers the pin of the current level, which SetCompleteCurrentStep uses further
    // down.
    EXPECT_EQ(hud->progressionSteps.currentStep.Get(), pins[2]);
    EXPECT_EQ(line->size().x, 350.0f);
    // Unlike the width, the height still has the value given in SetUp.
    EXPECT_EQ(line->size().y, 14.0f);
    EXPECT_EQ(rowWorld->text, Vorrel::TextIds::Format(Vorrel::TextIds::Text(Vorrel::TextIds::WorldLabel), "3"));
    // World 3 takes the third of three pictures, and the next one wraps round to the first.
    EXPECT_EQ(pictures[0]->sprite.path, "sprites/world_3.png");
    EXPECT_EQ(pictures[1]->sprite.path, "sprites/world_1.png") << "pictures cycle";

    // Turns the overlay of the remembered pin from current to completed, without laying out the
    // row again.
    hud->SetCompleteCurrentStep();
    EXPECT_EQ(Describe(*pins[2]), "f.");
}

TEST_F(Hud, AWorldLongerThanTheRowOnlyLogsTheError) {
    // Eight levels fill the row exactly and must still be accepted; this gives the state which the
    // failing call has to leave alone.
    World(std::vector<LevelType>(8, LevelType::Normal), 1);
    hud->ChooseDisplay(Type::Step);
    const std::string before = Row();
    World(std::vector<LevelType>(9, LevelType::Normal), 4);
    // Hidden first, so that the check below shows that Init brings the row back even when it
    // rejects the world.
    row->SetActive(false);
    Take();
    // Calls the row directly, so the log holds what Init reports and nothing from the choice of
    // display.
    hud->progressionSteps.Init();
    EXPECT_EQ(Take(), (Strings{"log error: World 0 has more step levels (9) than can be displayed on UI Screen HUD HIGH (8)"}));
    EXPECT_EQ(Row(), before);
    EXPECT_TRUE(row->activeSelf());
    // Still pin 1 of the accepted world, although the player's position is now 4.
    EXPECT_EQ(hud->progressionSteps.currentStep.Get(), pins[1]) << "the current pin keeps its previous value";
}

TEST_F(Hud, NoWorldPicturesIsOneErrorNotADivisionByZero) {
    World({LevelType::Normal, LevelType::Normal}, 0);
    // The pictures are chosen by wrapping round their number, which an empty list would make zero.
    catalogue.worldEnvironmentSprites.clear();
    Take();
    // Three layouts, but a single report: the error must not come back with each one.
    for (int i = 0; i < 3; ++i) hud->progressionSteps.Init();
    const Strings logs = Take();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("worldEnvironmentSprites"), std::string::npos);
    // The missing pictures do not stop the pins from being laid out.
    EXPECT_EQ(Row(), "c. e. - - - - - -");
}

namespace {
// Adds a stick with a ring 400 units wide, hence a reach of 200 for the knob.
struct Stick : Hud {
    engine::RectTransform* ring = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::CanvasGroup* group = nullptr;
    void SetUp() override {
        Hud::SetUp();
        engine::GameObject& root = Element("Stick", *hud->parentGO);
        group = &root.AddComponent<engine::CanvasGroup>();
        engine::GameObject& r = engine::GameObject::Create("Ring", &root.transform());
        ring = &r.AddComponent<engine::RectTransform>();
        // Anchored to the bottom left corner, so the anchored position reads directly as canvas
        // units from that corner.
        ring->SetAnchors({0, 0}, {0, 0});
        ring->SetSizeDelta({400, 400});
        knob = &engine::GameObject::Create("Knob", &r.transform()).AddComponent<engine::RectTransform>();
        // Filled by position as well. The last two entries, the tutorial hand and its motion, stay
        // null until the tutorial test sets them.
        hud->virtualStick = {&root, ring, group, knob, nullptr, nullptr};
    }
};
}  // namespace

TEST_F(Stick, RestsAt540By528AndFollowsTheFingerUpToTheRingEdge) {
    hud->InactiveVirtualStick();
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_NEAR(ring->anchoredPosition().x, 540.0f, 1e-3f);
    EXPECT_NEAR(ring->anchoredPosition().y, 528.0f, 1e-3f);

    // Touches come as fractions of the screen: on a canvas of 1080 by 1920, (0.25, 0.5) is (270,
    // 960), where the ring is now centred.
    hud->ActiveVirtualStick({0.25f, 0.5f});
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(ring->anchoredPosition().x, 270.0f, 1e-3f);
    EXPECT_NEAR(ring->anchoredPosition().y, 960.0f, 1e-3f);
    // A finger beyond the ring keeps its direction and is cut to the radius: (-300, 400) is 500
    // long, so it is scaled by 200 / 500 to (-120, 160). The last row, no offset at all, has no
    // direction to work with and must stay at zero.
    const struct {
        float dx, dy;  // finger from the ring's centre, units
        float kx, ky;  // knob
    } rows[] = {{300, 0, 200, 0}, {60, 0, 60, 0}, {0, -200, 0, -200}, {-300, 400, -120, 160}, {0, 0, 0, 0}};
    for (const auto& r : rows) {
        // Turns canvas units back into the screen fractions that the stick takes.
        hud->MoveVirtualStick({(270 + r.dx) / 1080.0f, (960 + r.dy) / 1920.0f});
        EXPECT_NEAR(knob->anchoredPosition().x, r.kx, 1e-2f) << r.dx << "," << r.dy;
        EXPECT_NEAR(knob->anchoredPosition().y, r.ky, 1e-2f) << r.dx << "," << r.dy;
    }
    // Moves the knob out to the edge, so that its return to the centre on release can be seen.
    hud->MoveVirtualStick({(270 + 300) / 1080.0f, 0.5f});
    hud->InactiveVirtualStick();
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(Stick, AZeroWidthRingKeepsTheKnobCentred) {
    // With no width the reach is zero, and a finger far away must still give a finite position.
    ring->SetSizeDelta({0, 0});
    hud->ActiveVirtualStick({0.5f, 0.5f});
    hud->MoveVirtualStick({0.9f, 0.9f});
    EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(Stick, ShowingTheHudAppliesTheStickSettings) {
    engine::GameObject& twins = Element("Twins", *hud->parentGO);
    hud->fpsTwinSticks.fpsTwinSticksParent = &twins;
    game.showVirtualStick = false;
    game.forceFpsCamera = true;
    // Called again below after both settings are swapped: the HUD has to apply them at each
    // showing and not just at the first.
    hud->ShowScreen(true);
    EXPECT_FALSE(hud->virtualStick.virtualStick->activeSelf());
    EXPECT_TRUE(twins.activeSelf());
    game.showVirtualStick = true;
    game.forceFpsCamera = false;
    hud->ShowScreen(true);
    EXPECT_TRUE(hud->virtualStick.virtualStick->activeSelf());
    EXPECT_FALSE(twins.activeSelf());
    // A stick that is shown without a touch is at rest, hence half transparent.
    EXPECT_EQ(group->alpha, 0.5f);
}

TEST_F(Stick, TheStickTutorialRunsUntilPlayStarts) {
    engine::GameObject& hand = Element("Hand", *hud->virtualStick.virtualStick);
    // Hidden to begin with, so that the tutorial has to show it.
    hand.SetActive(false);
    auto& motion = hand.AddComponent<Vorrel::UITutoHand>();
    hud->virtualStick.handTuto = &hand;
    hud->virtualStick.animator = &motion;
    game.showVirtualStick = true;
    game.tutoOnStartScreen = Vorrel::eTutoOnScreen::VirtualStickTuto;
    Manager({hud});
    Frames(1);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_TRUE(motion.enabled());
    // The tutorial shows the stick fully opaque, as if it were touched.
    EXPECT_EQ(group->alpha, 1.0f);
    hud->ActiveVirtualStick({0.3f, 0.3f});  // a touch before play moves the stick, the tutorial goes on
    EXPECT_TRUE(hand.activeSelf());
    // The start of play ends the tutorial: hand hidden, motion disabled, and the stick back at its
    // resting place in spite of the touch before.
    Vorrel::GameManager::Instance->StartGame();
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_FALSE(motion.enabled());
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_NEAR(ring->anchoredPosition().y, 528.0f, 1e-3f);
}

TEST_F(ScreensFixture, EveryIdTheCodeUsesHasATextAndTheWorldLabelTakesTheNumber) {
    using Vorrel::TextIds;
    for (int id : TextIds::kReadByCode) EXPECT_FALSE(TextIds::Text(id).empty()) << id;
    EXPECT_FALSE(TextIds::Text(TextIds::TapToPlay).empty());
    EXPECT_NE(TextIds::Text(TextIds::WorldLabel).find("{0}"), std::string::npos);
    // Both markers are replaced by the same value, while the lone brace at the end, which opens no
    // marker, is kept as it is.
    EXPECT_EQ(TextIds::Format("{0} of {0}{", "12"), "12 of 12{");
}

TEST_F(ScreensFixture, ALanguageClientWritesItsTextBeforeTheFirstFrameAndAnUnknownIdIsReported) {
    engine::GameObject& o = Element("Prompt", *canvas);
    auto& label = Element("Text", o).AddComponent<engine::Label>();
    // A text to be overwritten, which tells a label the client has written from one it has missed.
    label.text = "typed in the layout";
    auto& client = o.AddComponent<Vorrel::LanguageClient>();
    client.id = Vorrel::TextIds::TapToPlay;
    Frames(1);
    EXPECT_EQ(label.text, "TAP TO PLAY") << "found on a child, written before the first frame";
    Take();
    engine::GameObject& other = Element("Unknown", *canvas);
    auto& otherLabel = other.AddComponent<engine::Label>();
    // The id is set before the next frame is run, and that is when the client looks up its text.
    other.AddComponent<Vorrel::LanguageClient>().id = 9999;
    Frames(1);
    EXPECT_EQ(otherLabel.text, "");
    EXPECT_EQ(Take(), (Strings{"log error: Localisation table content/text/Localization.tsv: English has no text id "
                               "9999; no language has it, so it shows empty."}));
}

namespace {
// Adds the two other screens that the end of a game switches. They are plain screens, so the log
// shows their switching with no reward or coins mixed in.
struct EndOfGame : Hud {
    ScreenUI* end = nullptr;
    ScreenUI* hudLow = nullptr;
    void SetUp() override {
        Hud::SetUp();
        end = &Screen("EndScreen");
        hudLow = &Screen("HUDLow");
    }
};
}  // namespace

TEST_F(EndOfGame, AVictoryOnAStepDisplayCompletesThePinBeforeTheScreensSwitch) {
    World({LevelType::Normal, LevelType::Normal, LevelType::Boss}, 1);
    catalogue.levelProgressionTypeOnStartScreen = catalogue.levelProgressionTypeOnGameplay = Type::Step;
    Manager({hud, end, hudLow});
    Frames(1);
    Vorrel::GameManager::Instance->StartGame();
    // The pin is the first thing to change: it is complete before EndScreen shows.
    bool pinDoneWhenEndShown = false;
    // A copy of the listener already in place, kept so that the one set below can pass each line
    // on.
    auto token = e->trace().listener;
    e->trace().listener = [&](const nlohmann::json& l) {
        // Looks at the pin at the very moment the line about EndScreen arrives; reading it after
        // EndGame could not tell which change came first.
        if (l["kind"] == "screen" && l["name"] == "EndScreen") pinDoneWhenEndShown = Describe(*pins[1]) == "f.";
        // Without this call the lines would not reach the recorder, and the Take() below would
        // miss them.
        token(l);
    };
    Take();
    Vorrel::GameManager::Instance->EndGame(true);
    EXPECT_TRUE(pinDoneWhenEndShown);
    EXPECT_EQ(Take(), (Strings{"hub OnGameEnd", "screen EndScreen shown=true", "screen HUDLow shown=true",
                               "screen HUDHigh shown=false"}))
        << "no progression event from the screens on a victory";
}

// The counterpart of the victory: the same three switches in the same order, then the fail event,
// with the pin left as it was.
TEST_F(EndOfGame, ADefeatSendsTheFailEventAfterTheSwitchesAndMarksNoStep) {
    World({LevelType::Normal, LevelType::Normal}, 0);
    catalogue.levelProgressionTypeOnStartScreen = catalogue.levelProgressionTypeOnGameplay = Type::Step;
    Manager({hud, end, hudLow});
    Frames(1);
    Vorrel::GameManager::Instance->StartGame();
    Take();
    Vorrel::GameManager::Instance->EndGame(false);
    EXPECT_EQ(Take(), (Strings{"hub OnGameEnd", "screen EndScreen shown=true", "screen HUDLow shown=true",
                               "screen HUDHigh shown=false", "analytics Level1 Fail"}));
    EXPECT_EQ(Describe(*pins[0]), "c.");
}

TEST_F(EndOfGame, AVictoryOnABarDisplayMarksNoStep) {
    World({LevelType::Normal, LevelType::Normal}, 0);
    catalogue.levelProgressionTypeOnStartScreen = Type::Step;
    // The row is laid out for the start screen only. With the bar as the gameplay display, a
    // victory must leave the pin marked as current.
    catalogue.levelProgressionTypeOnGameplay = Type::Bar;
    Manager({hud, end, hudLow});
    Frames(1);
    Vorrel::GameManager::Instance->EndGame(true);
    EXPECT_EQ(Describe(*pins[0]), "c.");
}
