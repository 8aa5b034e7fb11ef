#pragma once
// Application: facts about the running program and the few things it asks of the desktop.

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class Application {
public:
    /// The application of the running engine.
    static Application& Get();

    /// The build's version ("0.1.0").
    static const char* version();

    /// The persistent data folder, created on first use. Defaults to $XDG_DATA_HOME/tunnix or
    /// ~/.local/share/tunnix; `--data-dir` overrides it. Empty when it cannot be created (logged
    /// once; later calls return empty without trying again until the path is set anew).
    const std::string& persistentDataPath();
    void SetPersistentDataPath(std::string path) {
        dataPath_ = std::move(path);
        dataPathReady_ = false;
        dataPathFailed_ = false;
    }
    /// The default folder for this user (no folder is created).
    static std::string DefaultDataPath();
    /// Keeps what was just written to the data folder: in a browser the folder lives in IndexedDB
    /// and is written back in the background (BrowserPage); the desktop's files are on disk once
    /// written, and this does nothing. Call after writing a file there (a save).
    void PersistData();

    /// Opens `url` in the desktop's browser (xdg-open, given the URL as one argument, never
    /// through a shell, its output sent to /dev/null; in the browser build, a new tab) without
    /// waiting for it. Every request is
    /// traced as `link` {"url"}; only http(s) links are opened, anything else is refused with an
    /// error and traced with "refused": true. Headless, the link is only traced.
    void OpenURL(const std::string& url);
    /// Collects link openers that have ended, without waiting for the others (each frame).
    void ReapLinkOpeners();
    /// Link openers started and not yet seen to end.
    size_t pendingLinkOpeners() const { return linkOpeners_.size(); }

    /// Screen size in pixels (the window's drawable size, or `--size` headless).
    int screenWidth = 1080;
    int screenHeight = 1920;

    /// Pixels at each edge of the screen that controls keep clear of (notches, rounded corners,
    /// a browser's bars). Unset: the UI canvas picks a default for the screen's shape.
    struct SafeInsets {
        float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
        bool operator==(const SafeInsets&) const = default;
    };
    SafeInsets safeInsets;
    bool safeInsetsGiven = false;  ///< `--safe-area` (or the browser's insets) set safeInsets

    /// A language name ("French") asked for on the command line (`--lang`); empty when none.
    /// The game's localisation prefers it over the desktop's language.
    std::string languageOverride;

    bool isHeadless() const { return headless_; }
    void SetHeadless(bool headless) { headless_ = headless; }

    /// Asks the frame loop to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Adds a callback for the moment the program is about to end (window closed, headless run
    /// over), when the game flushes what it must. Returns an id for RemoveQuitListener.
    int AddQuitListener(std::function<void()> listener);
    void RemoveQuitListener(int id);
    /// Runs the quit listeners in the order they were added (Engine::Quitting calls it once).
    void NotifyQuitting();

    /// The application pause: what a phone does when the game goes to the background. The
    /// desktop window pauses the game when it loses the focus or is minimised and resumes it
    /// when it is back. While paused no frame runs (Engine::Step does nothing), so game time,
    /// sequences and tweens stand still. A change runs the pause listeners at once, in the order
    /// they were added (the audio system holds its sounds; a game writes its save there), and is
    /// one trace record: kind "app", name "pause" or "resume", field "reason"; a resume also
    /// carries "seconds", the wall-clock time the pause lasted.
    /// Setting the state it already has does nothing.
    void SetPaused(bool paused, const std::string& reason);
    bool isPaused() const { return paused_; }
    /// Adds a callback told `true` on pause and `false` on resume. Returns an id for
    /// RemovePauseListener; a component adds it on creation and removes it on destruction.
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

private:
    std::vector<std::pair<int, std::function<void()>>> quitListeners_;
    std::vector<pid_t> linkOpeners_;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int nextQuitListener_ = 1;
    int nextPauseListener_ = 1;
    bool paused_ = false;
    std::chrono::steady_clock::time_point pausedAt_;
    std::string dataPath_;
    bool dataPathReady_ = false;
    bool dataPathFailed_ = false;
    bool headless_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
