/*
 * Shows the bot a snapshot of the game each frame and puts the touch it answers with into the
 * engine's input. The game hub's callbacks, added in the constructor, keep the level count and the
 * playing, ended and victory flags current between polls; Look copies them into the view and adds
 * what it reads from the UI, the avatar and the controller. Plan runs inside the bot's Step when a
 * new level appears, and sets model_, which later Look calls need to turn the avatar's position
 * into a cell. When the bot's outcome leaves Playing, Poll may quit the app, and exitCode then
 * gives the result.
 */
#include "app/Autoplay.h"

#include "core/Controller.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "maze/MazeFile.h"
#include "maze/MazeContent.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixPlayer.h"
#include "ui/ScreenEnd.h"
#include "ui/UIButtonAction.h"
#include "ui/UIManager.h"

#include <filesystem>
#include <fstream>

namespace {

// Sets only what depends on the run; the finger, the pauses and the time budgets keep the defaults
// of Settings.
AutoplayBot::Settings BotSettings(int levels, int width, int height) {
    AutoplayBot::Settings s;
    s.levels = levels;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
}

// Where `element` (a UI element) shows on the screen, in pixels from the bottom-left corner.
std::optional<glm::vec2> ScreenPoint(const engine::Transform& element) {
    // Gives no point when there is no canvas above the element. Otherwise the canvas-local
    // position is scaled to pixels: local (300, 200) at a scale factor of 1.5 becomes (450, 300).
    const auto* canvas = element.gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return std::nullopt;
    const glm::vec3 local = canvas->transform().InverseTransformPoint(element.position());
    return glm::vec2(local) * canvas->scaleFactor();
}

// Meant for verdicts other than Solvable: Unsolvable means there is no way to win, while the rest
// mean the solver stopped at a limit and the question stays open.
std::string SolverVerdict(const MazeSolution& s) {
    if (s.verdict == MazeSolution::Verdict::Unsolvable) return "the solver finds no way to win it";
    return MazeSolver::LimitText(s.verdict) + " without a verdict";
}

}  // namespace

// The planner lambda is only stored here and first runs from Poll, so it may use members that are
// initialised after bot_.
Autoplay::Autoplay(engine::Engine& engine, int levels, int width, int height, bool quitWhenDone)
    : engine_(engine), levels_(levels), width_(width), height_(height), quitWhenDone_(quitWhenDone),
      bot_(BotSettings(levels, width, height), [this] { return Plan(); }) {
    bot_.onLevelDone = [this](const AutoplayLevelReport& r) { LevelDone(r); };
    using Vorrel::GameManager;
    // The count only grows, so the bot notices a rebuild of the same file too. All three flags are
    // cleared together, or the last level's victory would still show on the new one.
    created_ = GameManager::OnLevelCreated.Add([this] {
        ++levelsBuilt_;
        playing_ = ended_ = victory_ = false;
    });
    started_ = GameManager::OnGameStart.Add([this] { playing_ = true; });
    endedToken_ = GameManager::OnGameEnd.Add([this](bool victory) {
        playing_ = false;
        ended_ = true;
        victory_ = victory;
    });
}

// The callbacks hold `this`, so they must leave the hub before the object goes.
Autoplay::~Autoplay() {
    using Vorrel::GameManager;
    GameManager::OnLevelCreated.Remove(created_);
    GameManager::OnGameStart.Remove(started_);
    GameManager::OnGameEnd.Remove(endedToken_);
}

int Autoplay::exitCode() const {
    switch (bot_.outcome()) {
        case AutoplayBot::Outcome::CannotPlay: return kExitCannotPlay;
        case AutoplayBot::Outcome::Failed: return kExitFailed;
        default: return 0;
    }
}

void Autoplay::Poll(long frame, engine::Input& input) {
    // This comes before the outcome test, so a window's events still arrive after the bot has
    // stopped.
    if (platform_) platform_->Poll(frame, input);
    const AutoplayBot::Outcome before = bot_.outcome();
    if (before != AutoplayBot::Outcome::Playing) return;
    if (std::optional<engine::InputEvent> e = bot_.Step(Look())) {
        input.Apply(*e);
        if (onEvent) onEvent(*e);
    }
    const AutoplayBot::Outcome after = bot_.outcome();
    // The outcome leaves Playing once and the test above returns on later frames, so the message
    // is logged and Quit called at most once.
    if (after == before) return;
    if (after != AutoplayBot::Outcome::Finished) engine::Log::Info("autoplay: " + bot_.message());  // main prints it
    // A run that stopped early quits even when quitWhenDone_ is false; that flag only decides what
    // happens after a finished one.
    if (after != AutoplayBot::Outcome::Finished || quitWhenDone_) engine_.app().Quit();
}

AutoplayView Autoplay::Look() {
    AutoplayView v;
    v.seconds = engine_.time().realtimeAsDouble();
    v.frame = engine_.time().frameCount();
    v.levelsBuilt = levelsBuilt_;
    v.playing = playing_;
    v.ended = ended_;
    v.victory = victory_;

    auto* ui = engine_.FindModule<engine::UiSystem>();
    Vorrel::UIManager* screens = Vorrel::UIManager::Instance.Get();
    // The start control must be what a tap at the centre presses: a fade over it catches the tap.
    if (ui && screens && !playing_ && !ended_ && !screens->countdownRunning()) {
        // The same integer centre as the bot's start tap, so the control tested here is the one
        // the tap will reach.
        engine::Selectable* hit = ui->HitControl({float(width_ / 2), float(height_ / 2)});
        const auto* action = hit ? hit->gameObject().GetComponent<Vorrel::UIButtonAction>() : nullptr;
        v.startReady = action && action->action == Vorrel::UIButtonAction::Action::StartGame;
    }
    if (const TunnixPlayer* player = TunnixPlayer::Instance.Get()) {
        // Without an avatar this stays false, and the bot goes on waiting until its budget runs
        // out.
        v.avatarAtRest = !player->onInputMovement;
        // model_ is null until a level has been planned; the cell then stays empty. The world
        // position is first taken into the level's own space, where the model counts its cells.
        if (const TunnixLevel* level = TunnixLevel::Instance.Get(); level && model_)
            v.avatarCell = model_->CellAt(level->transform().InverseTransformPoint(player->transform().position()));
    }
    if (const Vorrel::Controller* controller = Vorrel::Controller::Instance.Get()) {
        // The lowest height the game takes touches at, by its own rule (found by halving).
        int low = 0, high = height_;
        // Heights below `low` are known to be outside and `high` is inside or the screen's top,
        // which holds if the outside heights form one band at the bottom. With height_ 1920 and
        // heights under 150 outside, the middles run 960, 480, 240, 120 and so on, and the search
        // ends at 150. If every height is outside, it ends at height_.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (controller->IsOutsideGameZone({float(width_ / 2), float(mid), 0.0f})) low = mid + 1;
            else high = mid;
        }
        v.gameZoneBottom = float(low);
    }
    const Vorrel::ScreenEnd* end = screens ? screens->endScreen.Get() : nullptr;
    const engine::Button* claim = end ? end->collectBtn.Get() : nullptr;
    if (ui && end && claim && end->IsShown() && !end->collecting() && claim->isActiveAndEnabled()) {
        // Only where a tap would press it: a fade or a popup over it hides it from the bot too.
        std::optional<glm::vec2> at = ScreenPoint(claim->transform());
        if (at && ui->HitControl(*at) == claim) v.claimPoint = at;
    }
    return v;
}

AutoplayPlan Autoplay::Plan() {
    // Cleared first, so a level that cannot be played leaves no model of the level before it for
    // Look to use.
    model_ = nullptr;
    AutoplayPlan plan;
    plan.level = Vorrel::SaveManager::saveContainer ? Vorrel::SaveManager::saveContainer->progression.level : 0;
    const Vorrel::LevelManager* levels = Vorrel::LevelManager::Instance.Get();
    const engine::GameObject* tpl = levels ? levels->currentLevelTemplate : nullptr;
    engine::AssetCache& assets = engine_.Module<engine::AssetCache>();
    bool fromFile = false;  // built from a file system path (--level outside the content folder)
    const std::string path = tpl ? assets.PathOf(*tpl, &fromFile) : std::string();
    if (path.empty()) {
        plan.file = tpl ? tpl->name : "?";
        plan.cannotPlay = "the level was not built from a file, so there is no maze to solve";
        return plan;
    }
    // A content path names a file of the content folder; --level outside it is a file system
    // path, relative ones included ("ok.maze" is not content/ok.maze).
    const bool inContent = !fromFile;
    plan.file = inContent ? assets.DisplayPath(path) : path;
    // A file solved before skips loading and solving. Only the level number is replaced, since the
    // same file can come back under a later number.
    if (auto it = solved_.find(plan.file); it != solved_.end()) {
        model_ = &it->second.model;
        AutoplayPlan known = it->second.plan;
        known.level = plan.level;
        return known;
    }
    if (std::filesystem::path(path).extension() != MazeContent::kExtension) {
        plan.cannotPlay = std::string("it is not a maze level; autoplay plays ") + MazeContent::kExtension + " levels only";
        return plan;
    }
    MazeFile maze;
    engine::ContentErrors errors;
    if (!maze.Load(inContent ? assets.FullPath(path) : path, plan.file, errors)) {
        // Tells a file that could not be read from one that was read but did not compile; for the
        // second, only the first error goes into the message.
        plan.cannotPlay = !maze.read.ok()
                              ? "its file cannot be read again to solve it (" + engine::AssetCache::ReadProblem(maze.read) + ")"
                              : "it does not compile: " + (errors.lines().empty() ? std::string("?") : errors.lines().front());
        return plan;
    }
    Solved s;
    // The model moves into the entry before it is solved, so the swipes, the start cell and the
    // model kept for Look all belong together.
    s.model = std::move(maze.model);
    const MazeSolution solution = MazeSolver::Solve(s.model);
    if (solution.verdict != MazeSolution::Verdict::Solvable) {
        plan.cannotPlay = SolverVerdict(solution);
        return plan;
    }
    plan.swipes = solution.path;
    plan.start = s.model.start;
    // Copied only once swipes and start are set, so a later hit in solved_ gets a complete plan.
    // Levels that cannot be played return earlier and are not stored.
    s.plan = plan;
    auto [it, inserted] = solved_.emplace(plan.file, std::move(s));
    // Pointers to an unordered_map's elements stay valid when it grows, so model_ survives later
    // insertions.
    model_ = &it->second.model;
    return plan;
}

// The trace gets a line for lost levels as well; the progress output gets one only for levels won.
void Autoplay::LevelDone(const AutoplayLevelReport& r) {
    const long rss = ResidentKb();
    engine_.trace().Record("autoplay", "level",
                           {{"level", r.level}, {"file", r.file}, {"swipes", r.swipes}, {"frames", r.frames},
                            {"won", r.won}, {"rssKb", rss}});
    if (progress_ && r.won)
        std::fprintf(progress_, "autoplay: level %d (%s) won in %d swipes, %ld frames\n", r.level, r.file.c_str(),
                     r.swipes, r.frames);
}

long Autoplay::ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the first word of each line: "VmRSS: 51200 kB" yields 51200. If the file does not
    // open, the first read fails and the result is 0.
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Skips the rest of the line, so its values are not taken for keys.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
