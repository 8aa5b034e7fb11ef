// The maze played: swipes, slides, pops, the gate, the sections' triggers and the arrival, on a
// level built from its text as the game builds it.

#include "MazeFixture.h"
#include "board/BliskPlayer.h"
#include "board/BubblePopper.h"
#include "engine/physics/Body.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "maze/TunnixArrival.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/MazeBuilder.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeSettings.h"
#include "maze/TunnixLevelPart.h"

namespace {

using Lines = std::vector<std::string>;

// A corridor: S at the bottom, 4 cells of bubbles above the start exit, the gate, the arrival.
//   col 0123
const char* kCorridor =
    "speed: 15\ngradientStep: 6\n\n"
    "#####\n"   // row 0
    "#A..#\n"   // row 1  arrival region: the floor in front of A is (2, 1)
    "###G#\n"   // row 2
    "#ooo#\n"   // row 3  section 1
    "#o###\n"   // row 4
    "#:###\n"   // row 5
    "#S..#\n"   // row 6  start
    "#####\n";  // row 7

class MazePlay : public MazeFixture {};

struct SwipeCase {
    const char* what;
    glm::vec2 from, to;
    bool slides;
    glm::vec2 cell;  // where the avatar ends, in cells from S
};

class MazeSwipe : public MazePlay, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(MazeSwipe, PicksADirectionAndSlidesToTheWall) {
    const SwipeCase& c = GetParam();
    Build(kCorridor);
    Drag(c.from, c.to);
    EXPECT_EQ(Player().onInputMovement, c.slides);
    Settle();
    EXPECT_EQ(Cell(), c.cell);
    EXPECT_EQ(Records("maze", "slide").size(), c.slides ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MazeSwipe,
    ::testing::Values(
        // 0.1 / 60 is the threshold of a one-frame drag: slower moves are not swipes.
        SwipeCase{"slow drag", {0.5f, 0.5f}, {0.5f + 0.0015f, 0.5f}, false, {0, 0}},
        SwipeCase{"right", {0.5f, 0.5f}, {0.6f, 0.52f}, true, {2, 0}},
        // An exact diagonal goes to +X whatever the signs.
        SwipeCase{"tie", {0.5f, 0.5f}, {0.4f, 0.4f}, true, {2, 0}},
        SwipeCase{"up through the start exit", {0.5f, 0.5f}, {0.49f, 0.7f}, true, {0, 3}},
        // The wall below S stands 1.5 away: already at the wall.
        SwipeCase{"down into the wall next to it", {0.5f, 0.5f}, {0.5f, 0.3f}, false, {0, 0}},
        SwipeCase{"left into the wall next to it", {0.5f, 0.5f}, {0.3f, 0.5f}, false, {0, 0}}),
    [](const ::testing::TestParamInfo<SwipeCase>& i) {
        std::string n = i.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(MazePlay, ASlideTakesDistanceOverSpeedAndIgnoresSwipesOnTheWay) {
    Build(kCorridor);
    Swipe("right");  // 2 cells = 3 units at 15 units/s: 0.2 s = 12 frames, then the snap frame
    const float stepOne = Player().transform().position().x;
    EXPECT_NEAR(stepOne, 15.0f / 60.0f, 1e-4f) << "the first step runs in the frame the slide starts";
    Frames(5);
    Swipe("up");  // ignored while sliding
    const glm::vec2 touch = Player().lastUpdateTouchPosition;
    EXPECT_EQ(touch, glm::vec2(0.6f, 0.5f)) << "touches during a slide are not recorded";
    const int frames = Settle();
    EXPECT_EQ(frames, 12 - 5);
    EXPECT_EQ(Cell(), glm::vec2(2, 0));
    EXPECT_EQ(Records("maze", "slide").size(), 1u);
    ASSERT_EQ(Records("maze", "stop").size(), 1u);
    EXPECT_EQ(Records("maze", "stop")[0]["arrival"], false);
    EXPECT_EQ(Records("maze", "slide")[0]["to"], nlohmann::json::array({3.0f, 0.0f}));
}

TEST_F(MazePlay, PlayingThroughPopsEveryBubbleOpensTheGateAndWinsAtTheArrival) {
    Build(kCorridor);
    Hub().StartGame();
    WhenGameEnds([this](bool v) { events.push_back(v ? "won" : "lost"); });
    TunnixLevelPart* section = Level().levelParts[1].Get();
    ASSERT_NE(section, nullptr);
    TunnixLocker& gate = *section->locker;
    EXPECT_EQ(section->bubbleCount, 4);
    EXPECT_EQ(Level().totalBubble, 4);
    EXPECT_EQ(gate.countText->text, "4");
    Swipe("up");  // S → (0, 3): pops (0, 2), (0, 3); enters section 1
    Settle();
    EXPECT_EQ(Level().lastLocker.Get(), &gate);
    EXPECT_EQ(Records("maze", "enter").size(), 1u);
    EXPECT_EQ(Records("maze", "leave").size(), 1u) << "the start section closes behind";
    EXPECT_TRUE(Level().levelParts[0]->locker->wallExit->activeSelf());
    EXPECT_EQ(gate.countText->text, "2");
    EXPECT_TRUE(gate.bubbleTextParent->gameObject().activeSelf());
    Swipe("right");  // → (2, 3): the last two pop; the gate opens in the frame of the last pop
    bool openedWithLastPop = false;
    for (int i = 0; i < 30 && Player().onInputMovement; ++i) {
        Frames(1);
        if (section->bubbleCount == 0) {
            openedWithLastPop = !gate.wallCollider->enabled() && !gate.bubbleTextParent->gameObject().activeSelf();
            break;
        }
    }
    EXPECT_TRUE(openedWithLastPop);
    Settle();
    EXPECT_EQ(Records("maze", "gate").size(), 1u);
    EXPECT_FLOAT_EQ(Level().progression, 1.0f);
    Swipe("up");  // through the open gate to (2, 5) in front of the top wall
    Settle();
    EXPECT_EQ(Cell(), glm::vec2(2, 5));
    Swipe("left");  // → (1, 5), in front of A: victory
    Settle();
    EXPECT_EQ(Cell(), glm::vec2(1, 5));
    EXPECT_EQ(Records("maze", "stop").back()["arrival"], true);
    EXPECT_EQ(Take(), (Lines{"won"}));
    // The avatar hears no more swipes, and the section it ended in closes behind it.
    Swipe("right");
    EXPECT_FALSE(Player().onInputMovement);
    EXPECT_TRUE(gate.wallExit->activeSelf());
    const auto pops = Records("maze", "pop");
    ASSERT_EQ(pops.size(), 4u);
    EXPECT_EQ(pops.back()["popped"], 4);
    EXPECT_EQ(pops.back()["left"], 0);
}

TEST_F(MazePlay, ALongFrameSkipsNoBubble) {
    Build(kCorridor);
    e->time().SetTargetFrameRate(4);  // a quarter second a frame: the avatar jumps ~4 units
    Swipe("up");
    Frames(4);
    EXPECT_EQ(Cell(), glm::vec2(0, 3));
    EXPECT_EQ(Level().totalBubblePopped, 2);
    EXPECT_EQ(Records("maze", "enter").size(), 1u);
}

TEST_F(MazePlay, ASpeedThatIsNotPositiveRefusesSwipesButKeepsInputLive) {
    Build(kCorridor);
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Player().speed = bad;
        Swipe("right");
        EXPECT_FALSE(Player().onInputMovement);
        Frames(1);
    }
    EXPECT_EQ(Problems(), (Lines{"error: level \"test\": TunnixPlayer speed 0.000000 is not a positive number of "
                                 "units per second; swipes are refused"}));
    Player().speed = 15.0f;
    Swipe("right");
    EXPECT_TRUE(Player().onInputMovement);
}

TEST_F(MazePlay, AWallLayerColliderWithoutAWallIsNoHitAndLoggedOnce) {
    Build(kCorridor);
    engine::GameObject& odd = engine::GameObject::Create("Odd");
    odd.SetLayer(TunnixPlayer::kWallLayer);
    odd.transform().SetPosition({2.25f, 0, 0});  // between S and the wall on the right
    odd.AddComponent<engine::BoxCollider>().SetSize({0.5f, 2, 1});
    Frames(1);
    Swipe("right");
    Frames(1);
    Swipe("right");
    EXPECT_FALSE(Player().onInputMovement);
    EXPECT_EQ(Problems().size(), 1u);
    engine::DestroyImmediate(odd);
    Swipe("right");
    EXPECT_TRUE(Player().onInputMovement) << "input never stayed locked";
}

TEST_F(MazePlay, PoppedBubblesTakeTheGradientAtTheirPopNumberForAStepOfSix) {
    Build(kCorridor);
    TunnixLevel& level = Level();
    level.bubbleGraddient.Clear();
    level.bubbleGraddient.AddColourKey(0.0f, {0, 0, 0});
    level.bubbleGraddient.AddColourKey(1.0f, {1, 1, 1});
    level.gradientStep = 6;
    std::vector<float> reds;
    for (int k = 1; k <= 7; ++k) {
        level.SetProgression(1);
        reds.push_back(level.GetColorBubbleColor().r);
    }
    const std::vector<float> expected{1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f, 0.0f, 1 / 6.f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reds[i], expected[i], 1e-5f) << "pop " << i + 1;
    level.gradientStep = 0;  // no division by zero: counts as 1, logged once
    (void)level.GetColorBubbleColor();
    (void)level.GetColorBubbleColor();
    EXPECT_EQ(Problems().size(), 1u);
}

// Bubbles pop only for an object bearing the pop mark: the maze avatar bears it through its own
// player component (no board character rides along), any BliskPlayer bears it too, and a plain
// moving collider passes through without a pop.
TEST_F(MazePlay, OnlyAnObjectBearingThePopMarkPopsAMazeBubble) {
    Build(kCorridor);
    EXPECT_NE(Player().gameObject().GetComponent<BubblePopper>(), nullptr);
    EXPECT_EQ(Player().gameObject().GetComponent<Vorrel::BliskPlayer>(), nullptr);
    std::vector<TunnixBubbleBehaviour*> bubbles;
    level->GetComponentsInChildren(bubbles);
    ASSERT_GE(bubbles.size(), 2u);
    struct Visitor {
        const char* what;
        bool blisk;
        bool pops;
    };
    const Visitor visitors[] = {{"a plain collider", false, false}, {"a board player, even disabled", true, true}};
    for (size_t i = 0; i < std::size(visitors); ++i) {
        TunnixBubbleBehaviour& bubble = *bubbles[i];
        engine::GameObject& visitor = engine::GameObject::Create("Visitor");
        visitor.SetActive(false);
        visitor.transform().SetPosition(bubble.transform().position() + glm::vec3(0, 0, -30));
        visitor.AddComponent<engine::Body>().SetIsKinematic(true);
        visitor.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        if (visitors[i].blisk) visitor.AddComponent<Vorrel::BliskPlayer>().SetEnabled(false);
        visitor.SetActive(true);
        Frames(1);
        visitor.transform().SetPosition(bubble.transform().position() + glm::vec3(0, 0.45f, 0));
        Frames(2);
        EXPECT_EQ(bubble.popped, visitors[i].pops) << visitors[i].what;
        engine::DestroyImmediate(visitor);
    }
}

TEST_F(MazePlay, APopColoursDomeAndBlockAndFlipsTheDome) {
    Build(kCorridor);
    Swipe("up");
    Settle();
    Frames(60);  // the 0.8 s tweens end
    std::vector<TunnixBubbleBehaviour*> bubbles;
    level->GetComponentsInChildren(bubbles);
    int popped = 0;
    for (TunnixBubbleBehaviour* b : bubbles) {
        if (!b->popped) {
            EXPECT_FLOAT_EQ(b->pop->localScale().y, 1.4f);
            continue;
        }
        ++popped;
        EXPECT_FLOAT_EQ(b->pop->localScale().y, -1.0f);
        const glm::vec4 dome = b->bubbleRenderer->material().color;
        const glm::vec4 block = b->cubeRenderer->material().color;
        const glm::vec4 want = TunnixBubbleBehaviour::CubeColor(dome, b->cubeColorLerp);
        EXPECT_NEAR(glm::distance(block, want), 0.0f, 1e-4f);
    }
    EXPECT_EQ(popped, 2);
    EXPECT_EQ(TunnixBubbleBehaviour::CubeColor({0.2f, 0.4f, 1.0f, 1.0f}, 0.2f), glm::vec4(0.36f, 0.52f, 1.0f, 1.0f));
    EXPECT_EQ(TunnixBubbleBehaviour::CubeColor({0.2f, 0.4f, 1.0f, 1.0f}, 3.0f), glm::vec4(1.0f));
}

TEST_F(MazePlay, LeavingASectionDropsItsBridgesOneAfterAnother) {
    engine::GameObject& section = engine::GameObject::Create("Section");
    auto& locker = section.AddComponent<TunnixLocker>();
    std::vector<engine::GameObject*> bridges;
    for (int i = 0; i < 3; ++i) {
        bridges.push_back(&engine::GameObject::Create("Bridge", &section.transform()));
        locker.bridgeObjects.emplace_back(bridges.back());
    }
    Frames(1);  // nothing else set: every empty reference is skipped
    locker.PlayerExitLevelPart();
    // 60 frames a second: after 0.2 s (12 frames) bridge 0 moves, bridge 1 after 0.25 s (15).
    Frames(13);
    EXPECT_LT(bridges[0]->transform().position().y, 0.0f);
    EXPECT_EQ(bridges[1]->transform().position().y, 0.0f);
    Frames(3);
    EXPECT_LT(bridges[1]->transform().position().y, 0.0f);
    EXPECT_EQ(bridges[2]->transform().position().y, 0.0f);
    Frames(4 * 60 + 10);
    for (engine::GameObject* b : bridges) EXPECT_NEAR(b->transform().position().y, -15.0f, 1e-4f);
    locker.SetCountText(3, true);
    locker.DoUnlock();
    locker.PlayerEnterOnLevelPart();
}

TEST_F(MazePlay, TheCountLabelBouncesFromFourFifths) {
    Build(kCorridor);
    TunnixLocker& gate = *Level().levelParts[1]->locker;
    gate.SetCountText(7, true);
    EXPECT_EQ(gate.countText->text, "7");
    Frames(1);
    EXPECT_LT(gate.bubbleTextParent->localScale().x, 0.9f);
    Frames(40);
    EXPECT_FLOAT_EQ(gate.bubbleTextParent->localScale().x, 1.0f);
}

TEST_F(MazePlay, ANewLevelStopsTheLastLevelsFinishGlide) {
    Build(kCorridor);
    const glm::vec3 start = rig->transform().position();  // the start screen's framing
    Hub().EndGame(true);  // the arrival starts its 2 s glide to the finish
    Frames(10);
    EXPECT_NE(rig->transform().position(), start);
    engine::DestroyImmediate(*level);
    Build(kCorridor);  // within the glide's 2 s
    Frames(30);
    EXPECT_EQ(rig->transform().position(), start);
    EXPECT_FALSE(rig->positionLerp.running());
}

}  // namespace

namespace {

TEST_F(MazePlay, TheShownProgressionTrailsTheTrueOneByAFifthOfTheGapAFrameAt60) {
    Build(kCorridor);
    TunnixLevel& level = Level();
    level.SetProgression(2);  // half of 4
    ASSERT_FLOAT_EQ(level.progression, 0.5f);
    Frames(1);
    EXPECT_NEAR(level.progressionLerp, 0.5f * 0.2f, 1e-6f);
    Frames(1);
    EXPECT_NEAR(level.progressionLerp, 0.5f * (1.0f - 0.8f * 0.8f), 1e-6f);
    e->time().SetTargetFrameRate(10);  // a frame of 1/12 s or longer jumps to the true value
    Frames(1);
    EXPECT_FLOAT_EQ(level.progressionLerp, 0.5f);
}

TEST_F(MazePlay, ALevelWithoutBubblesShowsNoProgressAndSaysSoOnce) {
    Build("speed: 10\ngradientStep: 1\n\n#####\n#..A#\n##:##\n##S##\n#####\n");
    Level().SetProgression(1);
    Level().SetProgression(1);
    Frames(2);
    EXPECT_EQ(Level().progression, 0.0f);
    EXPECT_EQ(Level().progressionLerp, 0.0f);
    EXPECT_EQ(Problems().size(), 1u);
}

}  // namespace

namespace {

TEST_F(MazePlay, OnlyAWinGlidesToTheFinishFiresTheConfettiAndDances) {
    for (const bool victory : {true, false}) {
        Build(kCorridor);
        const glm::vec3 start = rig->transform().position();
        Hub().StartGame();
        Hub().EndGame(victory);
        Frames(30);
        auto* arrival = level->GetComponentInChildren<TunnixArrival>();
        ASSERT_TRUE(arrival && arrival->confettiParticle);
        engine::Animator* animator = Player().animator.Get();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(rig->transform().position() != start, victory) << "won " << victory << ": the finish glide";
        EXPECT_EQ(arrival->confettiParticle->isPlaying(), victory) << "won " << victory << ": the confetti";
        EXPECT_EQ(animator->currentClip() == engine::AnimationClip::Dance, victory) << "won " << victory;
        engine::DestroyImmediate(*level);
        Hub().ResetGame(victory);
        Frames(1);
    }
}

// Every burst of a level (bubbles, the gate) and its confetti are copies of the emitters on the
// maze settings' particle templates: the same look and material, silent until their moment.
TEST_F(MazePlay, BurstsAndConfettiAreSilentCopiesOfTheSettingsParticleTemplates) {
    engine::ContentErrors errors;
    std::string problem;
    const auto* settings = dynamic_cast<const MazeSettings*>(assets.Settings(MazeSettings::kPath, errors, problem));
    ASSERT_TRUE(settings) << problem << errors.Text();
    const auto* sparkle = settings->sparkleTemplate->GetComponent<engine::ParticleSystem>();
    const auto* confetti = settings->confettiTemplate->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sparkle && confetti);
    ASSERT_FALSE(sparkle->materialAssets.empty());
    ASSERT_FALSE(confetti->materialAssets.empty());
    Build(kCorridor);
    std::vector<TunnixBubbleBehaviour*> bubbles;
    level->GetComponentsInChildren(bubbles);
    ASSERT_EQ(bubbles.size(), 4u);
    struct Emitter {
        const char* what;
        engine::ParticleSystem* copy;
        const engine::ParticleSystem* look;
    };
    std::vector<Emitter> emitters{{"the confetti", level->GetComponentInChildren<TunnixArrival>()->confettiParticle.Get(), confetti}};
    std::vector<TunnixLocker*> lockers;
    level->GetComponentsInChildren(lockers);
    for (TunnixLocker* l : lockers)
        if (!l->isStartPlatform) emitters.push_back({"the gate's burst", l->unlockParticle.Get(), sparkle});
    for (TunnixBubbleBehaviour* b : bubbles) emitters.push_back({"a bubble's burst", b->particles.Get(), sparkle});
    ASSERT_EQ(emitters.size(), 6u);
    for (const Emitter& em : emitters) {
        ASSERT_NE(em.copy, nullptr) << em.what;
        EXPECT_NE(em.copy, em.look) << em.what;
        EXPECT_EQ(em.copy->shape, em.look->shape) << em.what;
        EXPECT_EQ(em.copy->maxParticles, em.look->maxParticles) << em.what;
        ASSERT_EQ(em.copy->bursts.size(), em.look->bursts.size()) << em.what;
        EXPECT_EQ(em.copy->bursts[0].count, em.look->bursts[0].count) << em.what;
        EXPECT_EQ(em.copy->palette, em.look->palette) << em.what;
        EXPECT_EQ(em.copy->sharedMaterial(), em.look->materialAssets[0]->material()) << em.what << ": the template's material";
        EXPECT_FALSE(em.copy->isPlaying()) << em.what << " is silent until played";
    }
    Swipe("up");
    Settle();
    EXPECT_TRUE(bubbles[0]->popped || bubbles[1]->popped);
    int playing = 0;
    for (TunnixBubbleBehaviour* b : bubbles) playing += b->popped && b->particles->isPlaying();
    EXPECT_GT(playing, 0) << "a pop plays its bubble's burst";
}

// A level is not built when the maze settings lack a particle template, and the error names the
// level, the settings field and the settings file.
TEST_F(MazePlay, AMissingParticleTemplateIsAnErrorNamingTheSettingsField) {
    engine::ContentErrors loadErrors;
    std::string problem;
    const auto* shipped = dynamic_cast<const MazeSettings*>(assets.Settings(MazeSettings::kPath, loadErrors, problem));
    ASSERT_TRUE(shipped) << problem;
    MazeModel model;
    ASSERT_TRUE(MazeCompiler::Compile(kCorridor, "test.maze", "test", model, loadErrors)) << loadErrors.Text();
    engine::TemplateObject bare = engine::GameObject::CreateTemplate("Bare");
    struct Case {
        const char* field;
        engine::GameObject* sparkle;
        engine::GameObject* confetti;
        const char* says;
    } cases[] = {
        {"sparkleTemplate", nullptr, shipped->confettiTemplate.Get(), "sparkleTemplate is not set"},
        {"confettiTemplate", shipped->sparkleTemplate.Get(), bare.get(), "confettiTemplate has no ParticleSystem on its root"},
    };
    for (const Case& c : cases) {
        MazeSettings settings;
        settings.avatarTemplate = shipped->avatarTemplate.Get();
        settings.sparkleTemplate = c.sparkle;
        settings.confettiTemplate = c.confetti;
        engine::ContentErrors errors;
        EXPECT_EQ(MazeBuilder::Build(model, settings, "levels/test.maze", errors), nullptr) << c.field;
        const std::string text = errors.Text();
        EXPECT_NE(text.find("levels/test.maze"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(MazeSettings::kPath), std::string::npos) << text;
    }
}

}  // namespace
