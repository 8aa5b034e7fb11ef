/*
 * Plays a level as a state machine that advances on what each view shows. Step sends the events of
 * a queued gesture one per call; only when none is queued does it ask Decide, which may queue a
 * tap or a swipe, change the phase or end the run. A gesture queued by Decide starts in that same
 * call, and the phase has by then moved on to the wait that follows it. BeginLevel resets the
 * state of a level and fetches its plan, and Report must run while that plan is still in place.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string CellText(const MazeCell& c) { return "(" + std::to_string(c.col) + ", " + std::to_string(c.row) + ")"; }

// Rounds to whole seconds: 120.4 becomes "120 s".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", s);
    return text;
}

}  // namespace

// Adds up the swipes from the start cell, swipe `i` included. From (1, 1), 3 cells with step (1,
// 0) and then 2 cells with step (0, 1) give (4, 1) for i = 0 and (4, 3) for i = 1. An `i` past the
// end gives the last stop.
MazeCell AutoplayPlan::StopAfter(size_t i) const {
    MazeCell at = start;
    for (size_t k = 0; k <= i && k < swipes.size(); ++k) {
        const MazeCell d = MazeSwipe::Step(swipes[k].dir);
        at.col += d.col * swipes[k].cells;
        at.row += d.row * swipes[k].cells;
    }
    return at;
}

AutoplayBot::AutoplayBot(Settings settings, Planner planner) : settings_(settings), planner_(std::move(planner)) {}

std::optional<engine::InputEvent> AutoplayBot::Step(const AutoplayView& view) {
    if (outcome_ != Outcome::Playing) return std::nullopt;
    // No decision is made in the middle of a gesture, so a finger that went down also comes up
    // before a failure or a new phase can take effect.
    if (gesture_.empty()) Decide(view);
    if (gesture_.empty() || outcome_ != Outcome::Playing) return std::nullopt;
    engine::InputEvent e = gesture_[gestureNext_++];
    // Gestures are queued with frame 0; the real frame is known only when the event is sent.
    e.frame = view.frame;
    if (gestureNext_ == gesture_.size()) {
        gesture_.clear();
        gestureNext_ = 0;
        phaseSince_ = view.seconds;  // the wait that follows a gesture starts when it is over
    }
    return e;
}

void AutoplayBot::Decide(const AutoplayView& view) {
    // With the default settings a plan of 12 swipes gets 60 + 5 * 12 = 120 s. Before the first
    // level the plan is empty and levelSince_ is 0, so the first build has 60 s from the start of
    // the run.
    const double budget = settings_.levelBudgetSeconds + settings_.budgetPerSwipeSeconds * double(plan_.swipes.size());
    if (view.seconds - levelSince_ > budget) {
        Fail(view, Outcome::Failed, std::string("did not end within ") + Seconds(budget) + " (" + Waiting() + ")");
        return;
    }
    const double waited = view.seconds - phaseSince_;
    const size_t total = plan_.swipes.size();
    // The game ended before the plan did: a defeat, or a win the plan did not lead to.
    if (view.ended && (phase_ == Phase::WaitStart || phase_ == Phase::WaitPlaying || phase_ == Phase::WaitRest)) {
        Fail(view, Outcome::Failed,
             std::string(view.victory ? "was won" : "was lost") + " after " + std::to_string(nextSwipe_) + " of its " +
                 std::to_string(total) + " swipes, against the plan");
        return;
    }
    switch (phase_) {
        case Phase::WaitLevel:
            if (view.levelsBuilt != levelsSeen_) BeginLevel(view);
            break;
        case Phase::WaitStart:
            if (view.startReady && waited >= settings_.lookAtStartSeconds) {
                Tap({float(settings_.screenWidth / 2), float(settings_.screenHeight / 2)});
                phase_ = Phase::WaitPlaying;
            }
            break;
        case Phase::WaitPlaying:
            if (view.playing) {
                // A plan without swipes goes straight to the end, so WaitRest never indexes an
                // empty list.
                phase_ = total == 0 ? Phase::WaitEnd : Phase::WaitRest;
                phaseSince_ = view.seconds;
            }
            break;
        case Phase::WaitRest:
            if (view.playing && view.avatarAtRest && waited >= settings_.betweenSwipesSeconds) {
                Swipe(plan_.swipes[nextSwipe_].dir, view.gameZoneBottom);
                phase_ = Phase::WaitSlide;
            }
            break;
        case Phase::WaitSlide: {
            if (!view.avatarAtRest) break;
            const MazeCell expected = plan_.StopAfter(nextSwipe_);
            // An empty avatarCell equals no cell, so a missing avatar fails as well. So does a
            // swipe the game ignored, since the avatar then rests on its old cell.
            if (view.avatarCell != expected) {
                Fail(view, Outcome::Failed,
                     "swipe " + std::to_string(nextSwipe_ + 1) + " of " + std::to_string(total) + " (" +
                         plan_.swipes[nextSwipe_].dir + ") left the avatar " +
                         (view.avatarCell ? "at " + CellText(*view.avatarCell) : std::string("nowhere")) +
                         " where the solver expected " + CellText(expected));
                return;
            }
            ++nextSwipe_;
            phase_ = nextSwipe_ == total ? Phase::WaitEnd : Phase::WaitRest;
            phaseSince_ = view.seconds;
            break;
        }
        case Phase::WaitEnd:
            if (!view.ended) break;
            if (!view.victory) {
                Fail(view, Outcome::Failed, "was lost");
                return;
            }
            phase_ = Phase::WaitClaim;
            phaseSince_ = view.seconds;
            break;
        case Phase::WaitClaim:
            if (view.claimPoint && waited >= settings_.lookAtEndSeconds) {
                Tap(*view.claimPoint);
                phase_ = Phase::WaitNextLevel;
            }
            break;
        case Phase::WaitNextLevel:
            if (view.levelsBuilt == levelsSeen_) break;
            // Must come before BeginLevel, which overwrites the plan and the first frame that the
            // report is made from.
            Report(view, true);
            ++levelsDone_;
            if (levelsDone_ >= settings_.levels) {
                outcome_ = Outcome::Finished;
                return;
            }
            BeginLevel(view);
            break;
    }
}

void AutoplayBot::BeginLevel(const AutoplayView& view) {
    // Set before planning, so this build is not taken for a new one again.
    levelsSeen_ = view.levelsBuilt;
    levelSince_ = phaseSince_ = view.seconds;
    levelFrame_ = view.frame;
    nextSwipe_ = 0;
    plan_ = planner_();
    if (!plan_.cannotPlay.empty()) {
        // Set directly rather than through Fail, which would put its own wording after the level's
        // name; the report still goes out, as not won.
        outcome_ = Outcome::CannotPlay;
        message_ = LevelName() + ": " + plan_.cannotPlay;
        Report(view, false);
        return;
    }
    phase_ = Phase::WaitStart;
}

void AutoplayBot::Tap(glm::vec2 at) {
    gesture_ = {{0, engine::InputVerb::Down, settings_.finger, at}, {0, engine::InputVerb::Up, settings_.finger, at}};
}

void AutoplayBot::Swipe(char dir, float zoneBottom) {
    const float w = float(settings_.screenWidth), h = float(settings_.screenHeight);
    glm::vec2 from{float(settings_.screenWidth / 2), float(settings_.screenHeight / 2)};
    // Keeps sideways swipes on the screen: a width of 1080 leaves the 200 pixels as they are, a
    // width of 300 cuts them to 149.
    float d = std::min(float(settings_.swipePixels), w / 2 - 1);
    if (from.y - d <= zoneBottom) {
        // The centre's swipe down would end in the banner band: swipe in the middle of the rest.
        from.y = std::floor((zoneBottom + h) / 2);
        // Tested for every direction, not just down. On a 400 x 480 screen with the zone starting
        // at 100, d is 199 and 240 - 199 = 41 lies in the band; the swipe then starts at 290 with
        // d = 189, so down ends at 101 and up at 479. The lower limit of 1 keeps some movement in
        // the gesture.
        d = std::max(1.0f, std::min(d, std::floor((h - zoneBottom) / 2) - 1));
    }
    // Heights grow upwards, so 'U' adds to y. Any letter other than U, D or L swipes right.
    const glm::vec2 by = dir == 'U' ? glm::vec2(0, d) : dir == 'D' ? glm::vec2(0, -d) : dir == 'L' ? glm::vec2(-d, 0) : glm::vec2(d, 0);
    gesture_ = {{0, engine::InputVerb::Down, settings_.finger, from},
                {0, engine::InputVerb::Move, settings_.finger, from + by},
                {0, engine::InputVerb::Up, settings_.finger, from + by}};
}

void AutoplayBot::Fail(const AutoplayView& view, Outcome outcome, const std::string& why) {
    outcome_ = outcome;
    // An empty file name means no level has been planned yet, so there is nothing to name or
    // report, and `why` is dropped.
    if (plan_.file.empty()) {
        message_ = "no level was built within " + Seconds(settings_.levelBudgetSeconds);
        return;
    }
    message_ = LevelName() + " " + why;
    Report(view, false);
}

void AutoplayBot::Report(const AutoplayView& view, bool won) {
    if (!onLevelDone) return;
    // The swipe count is the plan's length, even when the level failed before all of them were
    // made.
    onLevelDone({plan_.level, plan_.file, int(plan_.swipes.size()), view.frame - levelFrame_, won});
}

const char* AutoplayBot::Waiting() const {
    switch (phase_) {
        case Phase::WaitLevel: return "waiting for the level to be built";
        case Phase::WaitStart: return "waiting for the start screen to take a tap";
        case Phase::WaitPlaying: return "waiting for the level to start after the start tap";
        case Phase::WaitRest: return "waiting for the avatar to take a swipe";
        case Phase::WaitSlide: return "waiting for a slide to end";
        case Phase::WaitEnd: return "waiting for the game to end after the last swipe";
        case Phase::WaitClaim: return "waiting for the end screen's claim button";
        case Phase::WaitNextLevel: return "waiting for the next level after the claim";
    }
    // Reached only by a value outside the enum.
    return "";
}

std::string AutoplayBot::LevelName() const { return "level " + std::to_string(plan_.level) + " (" + plan_.file + ")"; }
