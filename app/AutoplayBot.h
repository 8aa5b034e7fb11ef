#pragma once
// AutoplayBot: the decisions of `tunnix --autoplay N`, a player made of code. Once a frame it is
// shown what a player would see on the screen (AutoplayView) and answers with the touches of
// that frame, one raw event at most, which the caller feeds into the engine's input like a
// finger's. It knows nothing of objects or of the engine, so its choices are tested alone.
//
// One level, in this order:
//   1. a new level is built: the bot asks its planner for the winning swipes; a level it
//      cannot play ends the run (CannotPlay);
//   2. once the start screen takes a tap at the screen centre (and a short look at it), a tap;
//   3. once the game runs: for every swipe, wait until the avatar is at rest, a short pause,
//      then a finger down at the centre, a move of `swipePixels` in the swipe's direction on
//      the next frame and the finger up on the frame after (a swipe that would reach into the
//      banner band starts higher, and on a small screen is shorter, so the game takes all of
//      it); then wait for the slide to end and
//      check that the avatar stopped on the cell the plan says (else Failed: the game and the
//      plan disagree, and playing on blind could only report a false win);
//   4. the game ends: a defeat, or an end before the last swipe, is Failed;
//   5. once the claim button takes a tap (and a short look at the end screen), a tap on it;
//   6. the next level is built: the level is done (reported through `onLevelDone`); after the
//      N-th the bot is Finished, else it goes on at step 1.
// A level that has not got to step 6 within its time budget is Failed, naming the step it was
// waiting at. Waits are on the view's state and on real seconds, never on frame counts, so the
// bot plays alike at any frame rate.

#include "engine/input/Input.h"
#include "maze/MazeModel.h"
#include "maze/MazeSolver.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What the bot sees at the start of a frame, before that frame's input: the state the last
/// frame left.
struct AutoplayView {
    /// Unscaled seconds since the run began.
    double seconds = 0.0;
    long frame = 0;
    /// Counts the levels built so far in the run; a change means a new level stands ready.
    int levelsBuilt = 0;
    /// A tap at the screen centre would press the start control (no fade or other screen over it).
    bool startReady = false;
    /// A game runs: started and not yet ended.
    bool playing = false;
    /// The avatar is not sliding, so it takes a swipe.
    bool avatarAtRest = false;
    /// The grid cell the avatar stands on, when there is an avatar.
    std::optional<MazeCell> avatarCell;
    /// The game of the current level has ended, and how.
    bool ended = false;
    bool victory = false;
    /// Where a tap presses the end screen's claim button (pixels), while it can be pressed.
    std::optional<glm::vec2> claimPoint;
    /// Touches below this height (pixels) are not the game's (an ad banner's band).
    float gameZoneBottom = 0.0f;
};

/// The level the bot is about to play, from its planner.
struct AutoplayPlan {
    /// The saved level number and the level's file, as messages name them.
    int level = 0;
    std::string file;
    /// Empty when the level can be played; else why not, in one sentence.
    std::string cannotPlay;
    std::vector<MazeSwipe> swipes;
    /// The cell the avatar starts on; each swipe's stop follows from it.
    MazeCell start;

    /// The cell the avatar stands on after swipe `i` (0-based).
    MazeCell StopAfter(size_t i) const;
};

/// How one level went.
struct AutoplayLevelReport {
    int level = 0;
    std::string file;
    int swipes = 0;
    /// Frames from the level being built to its end (the claim tap's level reset excluded).
    long frames = 0;
    bool won = false;
};

class AutoplayBot {
public:
    struct Settings {
        /// Levels to play; the bot is Finished after the last one's reset.
        int levels = 1;
        /// Screen size in pixels; the start tap and the swipes start at its centre.
        int screenWidth = 1080;
        int screenHeight = 1920;
        /// The bot's finger (another than the mouse's 0, so a watcher's click cannot clash with it).
        int finger = 1;
        int swipePixels = 200;
        /// Pauses a watcher can follow: before the start tap, between swipes, before the claim.
        double lookAtStartSeconds = 0.6;
        double betweenSwipesSeconds = 0.2;
        double lookAtEndSeconds = 0.8;
        /// A level's time budget: this much, plus `budgetPerSwipeSeconds` a swipe.
        double levelBudgetSeconds = 60.0;
        double budgetPerSwipeSeconds = 5.0;
    };
    enum class Outcome { Playing, Finished, CannotPlay, Failed };

    /// Gives the plan of the level just built (called once per level, at step 1).
    using Planner = std::function<AutoplayPlan()>;

    AutoplayBot(Settings settings, Planner planner);

    /// The touch of this frame, if any. Once the outcome is not Playing it sends nothing.
    std::optional<engine::InputEvent> Step(const AutoplayView& view);

    Outcome outcome() const { return outcome_; }
    /// Why the bot stopped early (CannotPlay, Failed), naming the level and its file.
    const std::string& message() const { return message_; }
    /// Levels done (won and claimed) so far.
    int levelsDone() const { return levelsDone_; }
    /// Called when a level is done, and once for the level that failed (won = false).
    std::function<void(const AutoplayLevelReport&)> onLevelDone;

private:
    enum class Phase { WaitLevel, WaitStart, WaitPlaying, WaitRest, WaitSlide, WaitEnd, WaitClaim, WaitNextLevel };
    void BeginLevel(const AutoplayView& view);
    void Decide(const AutoplayView& view);
    void Tap(glm::vec2 at);
    void Swipe(char dir, float zoneBottom);
    void Fail(const AutoplayView& view, Outcome outcome, const std::string& why);
    void Report(const AutoplayView& view, bool won);
    const char* Waiting() const;
    std::string LevelName() const;

    Settings settings_;
    Planner planner_;
    Outcome outcome_ = Outcome::Playing;
    std::string message_;
    Phase phase_ = Phase::WaitLevel;
    AutoplayPlan plan_;
    size_t nextSwipe_ = 0;
    int levelsSeen_ = 0;      // view.levelsBuilt when the current level began
    int levelsDone_ = 0;
    double levelSince_ = 0.0;  // seconds when the current level began
    long levelFrame_ = 0;
    double phaseSince_ = 0.0;  // seconds when the current wait began
    std::vector<engine::InputEvent> gesture_;  // events still to send, one a frame, in order
    size_t gestureNext_ = 0;
};
