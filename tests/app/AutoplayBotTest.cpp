// The autoplay bot's decisions against a small stand-in for the game: it touches only when the
// screen takes it, swipes only an avatar at rest, plays alike at any frame rate, keeps its
// swipes out of the banner band, and stops with the level and the reason when it cannot go on.

#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputEvent;
using engine::InputVerb;

// A level of three swipes from (2, 5): up 3 cells, left 2, down 1.
AutoplayPlan ThreeSwipes(int level = 1) {
    AutoplayPlan p;
    p.level = level;
    p.file = "content/levels/0" + std::to_string(level) + ".maze";
    p.start = {2, 5};
    p.swipes = {{'U', 3}, {'L', 2}, {'D', 1}};
    return p;
}

// The game as the bot sees it, reacting to its touches the way the real one does: a tap at the
// centre on the ready start screen starts the level after `startFrames`; a finger's move slides
// an avatar at rest for `slideFrames` to where `stops` says (the plan's stop unless changed);
// the last stop wins (or loses); the claim button shows `claimFrames` after the end, and a tap
// on it builds the next level `resetFrames` later.
struct FakeGame {
    int fps = 60;
    int slideFrames = 12;
    int startFrames = 2, claimFrames = 30, resetFrames = 150;
    bool startScreenTakesTaps = true;
    bool loses = false;
    size_t endsAfter = 0;  // swipes after which the game ends; 0: the plan's count
    std::function<AutoplayPlan()> planner = [this] { return ThreeSwipes(levelNumber); };
    std::function<MazeCell(size_t swipe)> stops;  // the cell swipe i ends on; default: the plan's
    float zoneBottom = 206.0f;
    int width = 1080, height = 1920;

    AutoplayView view;
    int levelNumber = 1;
    std::vector<InputEvent> touches;
    std::vector<long> downsWhileSliding;
    std::vector<long> restFrames;  // frames at which a slide ended
    std::vector<AutoplayLevelReport> reports;

    AutoplayBot::Settings Settings(int levels) const {
        AutoplayBot::Settings s;
        s.levels = levels;
        s.screenWidth = width;
        s.screenHeight = height;
        return s;
    }

    /// Runs up to `frames` frames (or until the bot stops) and returns the bot's outcome.
    AutoplayBot::Outcome Run(int levels, long frames = 200000) {
        AutoplayBot bot(Settings(levels), planner);
        bot.onLevelDone = [this](const AutoplayLevelReport& r) { reports.push_back(r); };
        view.gameZoneBottom = zoneBottom;
        BuildLevel();
        for (long f = 1; f <= frames && bot.outcome() == AutoplayBot::Outcome::Playing; ++f) {
            view.frame = f;
            view.seconds = double(f) / fps;
            if (std::optional<InputEvent> e = bot.Step(view)) React(*e);
            Advance();
        }
        message = bot.message();
        done = bot.levelsDone();
        return bot.outcome();
    }
    std::string message;
    int done = 0;

private:
    struct Timer {
        long left = -1;
        bool Tick() { return left >= 0 && left-- == 0; }
    };
    Timer start_, slide_, claim_, reset_;
    size_t swipe_ = 0;
    MazeCell target_;
    glm::vec2 down_{0.0f};
    bool fingerDown_ = false;
    AutoplayPlan plan_;

    void BuildLevel() {
        ++view.levelsBuilt;
        plan_ = planner();
        view.startReady = startScreenTakesTaps;
        view.playing = view.ended = view.victory = false;
        view.avatarAtRest = true;
        view.avatarCell = plan_.start;
        view.claimPoint.reset();
        swipe_ = 0;
    }
    void React(const InputEvent& e) {
        touches.push_back(e);
        if (e.verb == InputVerb::Down) {
            if (!view.avatarAtRest) downsWhileSliding.push_back(e.frame);
            fingerDown_ = true;
            down_ = e.position;
        } else if (e.verb == InputVerb::Move && fingerDown_ && view.playing && view.avatarAtRest &&
                   e.position.y > zoneBottom && down_.y > zoneBottom) {
            target_ = stops ? stops(swipe_) : plan_.StopAfter(swipe_);
            view.avatarAtRest = false;
            slide_.left = slideFrames * fps / 60;
        } else if (e.verb == InputVerb::Up) {
            fingerDown_ = false;
            const glm::vec2 centre(width / 2, height / 2);
            if (view.startReady && glm::length(e.position - centre) < 1.0f) {
                view.startReady = false;
                start_.left = startFrames;
            }
            if (view.claimPoint && glm::length(e.position - *view.claimPoint) < 1.0f) {
                view.claimPoint.reset();
                reset_.left = resetFrames * fps / 60;
            }
        }
    }
    void Advance() {
        if (start_.Tick()) view.playing = true;
        if (slide_.Tick()) {
            view.avatarAtRest = true;
            view.avatarCell = target_;
            restFrames.push_back(view.frame);
            if (++swipe_ == (endsAfter ? endsAfter : plan_.swipes.size())) {
                view.playing = false;
                view.ended = true;
                view.victory = !loses;
                claim_.left = claimFrames;
            }
        }
        if (claim_.Tick()) view.claimPoint = glm::vec2(540, 400);
        if (reset_.Tick()) {
            ++levelNumber;
            BuildLevel();
        }
    }
};

std::vector<InputEvent> Verb(const std::vector<InputEvent>& all, InputVerb verb) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : all)
        if (e.verb == verb) out.push_back(e);
    return out;
}

}  // namespace

TEST(AutoplayBot, PlaysEachLevelWithATapSwipesAndTheClaimAsAFingerWould) {
    FakeGame g;
    ASSERT_EQ(g.Run(2), AutoplayBot::Outcome::Finished) << g.message;
    EXPECT_EQ(g.done, 2);
    ASSERT_EQ(g.reports.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.reports[i].level, i + 1);
        EXPECT_EQ(g.reports[i].file, "content/levels/0" + std::to_string(i + 1) + ".maze");
        EXPECT_EQ(g.reports[i].swipes, 3);
        EXPECT_TRUE(g.reports[i].won);
    }
    EXPECT_GT(g.reports[0].frames, 3 * g.slideFrames + g.resetFrames) << "from the build to the next level's";

    // Per level: a tap at the centre, three swipes, a tap on the claim button; one finger.
    const auto& t = g.touches;
    ASSERT_EQ(t.size(), 2u * (2 + 3 * 3 + 2));
    for (const InputEvent& e : t) EXPECT_EQ(e.finger, 1);
    const glm::vec2 centre(540, 960);
    EXPECT_EQ(t[0].verb, InputVerb::Down);
    EXPECT_EQ(t[0].position, centre);
    EXPECT_GE(t[0].frame, 36) << "the start screen is looked at for 0.6 s first";
    EXPECT_EQ(t[1].verb, InputVerb::Up);
    EXPECT_EQ(t[1].frame, t[0].frame + 1);
    const glm::vec2 moves[] = {{0, 200}, {-200, 0}, {0, -200}};  // U L D
    for (int s = 0; s < 3; ++s) {
        const InputEvent* w = &t[size_t(2 + 3 * s)];
        EXPECT_EQ(w[0].verb, InputVerb::Down);
        EXPECT_EQ(w[0].position, centre);
        EXPECT_EQ(w[1].verb, InputVerb::Move);
        EXPECT_EQ(w[1].position, centre + moves[s]) << "swipe " << s;
        EXPECT_EQ(w[2].verb, InputVerb::Up);
        EXPECT_EQ(w[2].position, w[1].position);
        EXPECT_EQ(w[1].frame, w[0].frame + 1);
        EXPECT_EQ(w[2].frame, w[1].frame + 1);
    }
    EXPECT_EQ(t[11].verb, InputVerb::Down);
    EXPECT_EQ(t[11].position, glm::vec2(540, 400)) << "the claim button, where the screen shows it";
    EXPECT_EQ(t[12].verb, InputVerb::Up);
    EXPECT_TRUE(g.downsWhileSliding.empty());
}

TEST(AutoplayBot, WaitsForEachSlideToEndWhateverTheFrameRateAndSlideLength) {
    struct Case {
        int fps;
        int slideFrames;  // at 60 frames a second
    } cases[] = {
        {60, 2},    // the shortest slide the game makes
        {60, 90},   // a long corridor at a slow speed
        {30, 12},   // a slow machine
        {144, 12},  // a fast display: more frames in every wait
    };
    for (const Case& c : cases) {
        FakeGame g;
        g.fps = c.fps;
        g.slideFrames = c.slideFrames;
        ASSERT_EQ(g.Run(1), AutoplayBot::Outcome::Finished) << c.fps << " fps: " << g.message;
        EXPECT_TRUE(g.downsWhileSliding.empty()) << c.fps << " fps";
        // Every swipe after the first waits the pause after the slide before it ended.
        const auto downs = Verb(g.touches, InputVerb::Down);
        ASSERT_EQ(downs.size(), 5u);
        for (size_t s = 1; s < 3; ++s)
            EXPECT_GE(double(downs[s + 1].frame - g.restFrames[s - 1]) / c.fps, 0.2 - 1e-9)
                << c.fps << " fps, swipe " << s + 1;
    }
}

TEST(AutoplayBot, SwipesStayAboveTheBannerBand) {
    struct Case {
        int width, height;
        float zoneBottom;
    } cases[] = {
        {1080, 1920, 206},   // the centre is well above the band: the swipe starts there
        {1080, 1920, 1000},  // a tall band: the swipe moves up into what is left
        {400, 300, 206},     // a tiny screen: shorter swipes that still fit
    };
    for (const Case& c : cases) {
        FakeGame g;
        g.width = c.width;
        g.height = c.height;
        g.zoneBottom = c.zoneBottom;
        ASSERT_EQ(g.Run(1), AutoplayBot::Outcome::Finished) << c.height << "/" << c.zoneBottom << ": " << g.message;
        ASSERT_EQ(g.touches.size(), 2u + 9u + 2u);
        for (size_t i = 2; i < 11; ++i) {  // the swipes, between the start tap and the claim tap
            const InputEvent& e = g.touches[i];
            EXPECT_GT(e.position.y, c.zoneBottom);
            EXPECT_LT(e.position.y, float(c.height));
            EXPECT_GE(e.position.x, 0.0f);
            EXPECT_LT(e.position.x, float(c.width));
        }
    }
    FakeGame centred;
    ASSERT_EQ(centred.Run(1), AutoplayBot::Outcome::Finished);
    EXPECT_EQ(Verb(centred.touches, InputVerb::Down)[1].position, glm::vec2(540, 960));
}

TEST(AutoplayBot, StopsWithTheLevelAndTheReasonAndTouchesNothingAfter) {
    struct Case {
        const char* what;
        std::function<void(FakeGame&)> arrange;
        AutoplayBot::Outcome outcome;
        std::string message;
    } cases[] = {
        {"not a maze",
         [](FakeGame& g) {
             g.planner = [] {
                 AutoplayPlan p;
                 p.level = 6;
                 p.file = "content/prefabs/DemoWalk.json";
                 p.cannotPlay = "it is not a maze level";
                 return p;
             };
         },
         AutoplayBot::Outcome::CannotPlay, "level 6 (content/prefabs/DemoWalk.json): it is not a maze level"},
        {"lost", [](FakeGame& g) { g.loses = true; }, AutoplayBot::Outcome::Failed,
         "level 1 (content/levels/01.maze) was lost"},
        {"out of step with the solver",
         [](FakeGame& g) {
             g.stops = [&g](size_t i) { return i == 1 ? MazeCell{1, 2} : ThreeSwipes(g.levelNumber).StopAfter(i); };
         },
         AutoplayBot::Outcome::Failed,
         "level 1 (content/levels/01.maze) swipe 2 of 3 (L) left the avatar at (1, 2) where the solver expected (0, 2)"},
        {"a start screen that never takes the tap", [](FakeGame& g) { g.startScreenTakesTaps = false; },
         AutoplayBot::Outcome::Failed,
         "level 1 (content/levels/01.maze) did not end within 75 s (waiting for the start screen to take a tap)"},
        {"a claim button that never shows", [](FakeGame& g) { g.claimFrames = 1 << 30; }, AutoplayBot::Outcome::Failed,
         "level 1 (content/levels/01.maze) did not end within 75 s (waiting for the end screen's claim button)"},
        {"won before the plan's end",
         [](FakeGame& g) {
             g.planner = [] {
                 AutoplayPlan p = ThreeSwipes();
                 p.swipes.push_back({'R', 4});
                 return p;
             };
             g.endsAfter = 3;
         },
         AutoplayBot::Outcome::Failed, "level 1 (content/levels/01.maze) was won after 3 of its 4 swipes, against the plan"},
    };
    for (const Case& c : cases) {
        FakeGame g;
        c.arrange(g);
        EXPECT_EQ(g.Run(3), c.outcome) << c.what;
        EXPECT_EQ(g.message, c.message) << c.what;
        EXPECT_EQ(g.done, 0) << c.what;
        ASSERT_EQ(g.reports.size(), 1u) << c.what << ": the level that stopped is reported";
        EXPECT_FALSE(g.reports[0].won) << c.what;
        // Whatever it had sent, its finger is not left down.
        EXPECT_EQ(Verb(g.touches, InputVerb::Down).size(), Verb(g.touches, InputVerb::Up).size()) << c.what;
    }
}

TEST(AutoplayBot, ALevelThatIsNeverBuiltIsReportedWithoutALevel) {
    AutoplayBot::Settings s;
    int asked = 0;
    AutoplayBot bot(s, [&asked] {
        ++asked;
        return AutoplayPlan{};
    });
    AutoplayView v;  // levelsBuilt stays 0
    for (long f = 1; f <= 60 * 61; ++f) {
        v.frame = f;
        v.seconds = f / 60.0;
        EXPECT_FALSE(bot.Step(v)) << f;
    }
    EXPECT_EQ(bot.outcome(), AutoplayBot::Outcome::Failed);
    EXPECT_EQ(bot.message(), "no level was built within 60 s");
    EXPECT_EQ(asked, 0);
}
