#pragma once
// Autoplay: `tunnix --autoplay N`, the game playing itself, headless or in a window. It sits
// between the platform and the engine as the input backend: every frame it first lets the
// platform deliver its own events (the window's), then looks at the game as a player would see
// it (AutoplayView: the start screen, the avatar, the end screen's claim button), asks the bot
// (AutoplayBot) for this frame's touch and applies it to the engine's input. So the bot's touches
// take the path a finger's take: the UI's hit tests, the controller, the avatar's swipe handling.
// Nothing here calls the player, the level or a screen directly.
//
// Each level is solved (MazeSolver) from its compiled model: the level's file, found from the
// template the level manager built, is compiled again. Only .maze levels can be played; any
// other level stops the run (exit code kExitCannotPlay). A level lost, out of step with the
// solver or not over within its budget stops it too (kExitFailed).
// Trace: kind "autoplay", name "level", one line per level {level, file, swipes, frames, won,
// rssKb} (rssKb: the process's resident memory when the level ended, from /proc/self/status).

#include "app/ExitCode.h"
#include "app/AutoplayBot.h"
#include "engine/event/Event.h"
#include "engine/scene/Engine.h"

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

class Autoplay final : public engine::InputBackend {
public:
    static constexpr int kExitCannotPlay = Code(ExitCode::AutoplayCannotPlay);
    static constexpr int kExitFailed = Code(ExitCode::AutoplayLost);

    /// Plays `levels` levels in `engine` for a screen of `width` x `height` pixels. When
    /// `quitWhenDone` the run ends after the last level; else the game is left on its start screen.
    Autoplay(engine::Engine& engine, int levels, int width, int height, bool quitWhenDone);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// The platform's own backend (a window), polled first every frame; null for none.
    void SetPlatform(engine::InputBackend* platform) { platform_ = platform; }
    /// Where a line per level goes for the person who runs it (null: nowhere).
    void SetProgressOutput(FILE* out) { progress_ = out; }
    /// Called for every touch the bot makes (the trace records them).
    std::function<void(const engine::InputEvent&)> onEvent;

    void Poll(long frame, engine::Input& input) override;

    /// 0 while playing or once every level was won; kExitCannotPlay or kExitFailed once stopped.
    int exitCode() const;
    /// Why it stopped, naming the level and its file; empty otherwise.
    const std::string& message() const { return bot_.message(); }
    int levelsDone() const { return bot_.levelsDone(); }
    int levelsAsked() const { return levels_; }

    /// Resident memory of this process in kB (VmRSS), 0 when it cannot be read.
    static long ResidentKb();

private:
    AutoplayView Look();
    AutoplayPlan Plan();
    void LevelDone(const AutoplayLevelReport& report);

    engine::Engine& engine_;
    int levels_;
    int width_, height_;
    bool quitWhenDone_;
    engine::InputBackend* platform_ = nullptr;
    FILE* progress_ = nullptr;
    AutoplayBot bot_;
    struct Solved {
        AutoplayPlan plan;
        MazeModel model;
    };
    std::unordered_map<std::string, Solved> solved_;  // by file: a catalogue that loops solves each level once
    const MazeModel* model_ = nullptr;                 // the level being played
    // What the game hub said about the level being played.
    int levelsBuilt_ = 0;
    bool playing_ = false;
    bool ended_ = false;
    bool victory_ = false;
    engine::EventToken created_, started_, endedToken_;
};
