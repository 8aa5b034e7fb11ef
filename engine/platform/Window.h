#pragma once
// Window: the desktop platform. An SDL2 window with an OpenGL 3.3 core context, with the
// manners of a desktop game:
//   - the picture keeps its shape (portrait by default) in a window of any size: it is
//     letterboxed, and pointer positions map through the letterbox (WindowEvents);
//   - F11 and Alt+Enter switch between the window and desktop full screen;
//   - it opens where and as large as it was last time (WindowPlacement, kept by the caller);
//   - losing the focus or being minimised pauses the application, and coming back resumes it
//     (in a browser, the page going out of sight or being left, too);
//   - its title bar shows the game's name and its icon;
//   - in a browser, the page's safe-area insets are the game's (WindowSettings::pageInsets).

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Multisampling.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/WindowPlacement.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class Application;

struct WindowSettings {
    std::string title = "tunnix";
    /// Size to open at, in window points, when there is no placement to restore.
    int width = 540;
    int height = 960;
    /// The picture's shape (width:height); the window letterboxes it.
    int pictureWidth = 540;
    int pictureHeight = 960;
    /// Where the window was last time. Its position is used only when it is on a display now;
    /// its size only when `keepPlacementSize` (an explicit size asked for wins).
    std::optional<WindowPlacement> placement;
    bool keepPlacementSize = true;
    /// A PNG for the title bar and task switcher; empty for none. A file that cannot be read
    /// is logged and the window has no icon.
    std::string iconFile;
    /// Samples a pixel: 0, 2 or 4, or kMsaaAutomatic (4 unless the driver draws in software).
    int msaa = kMsaaAutomatic;
    /// In a browser: the page's safe-area insets (BrowserPage::TakeSafeArea), less what the
    /// letterbox's bars take, are the application's safe insets, set again whenever they or the
    /// window's size change (each a trace line `app` `safeArea`). False keeps the ones given
    /// (`--safe-area`).
    bool pageInsets = true;
};

class Window final : public InputBackend {
public:
    /// The window pauses and resumes `app`.
    explicit Window(Application& app);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window. Returns false with the reason.
    [[nodiscard]] bool Open(const WindowSettings& settings, std::string& error);
    /// Fits the picture to the window's size now and tells the application the screen size
    /// (width(), height()). Call before each frame, so the frame is drawn, and its touches
    /// mapped, through one letterbox.
    void Fit();
    /// Delivers this frame's events (see WindowEvents) and carries out full-screen toggles
    /// (their new size is fitted by the next Fit).
    void Poll(long frame, Input& input) override;
    /// While the application is paused: waits for the window's events (a quarter second at most)
    /// and handles them until it resumes or is closed. Touches are dropped; the events after the
    /// one that resumed stay queued for the next frame. The frame clock restarts on resume, so
    /// the paused time is not one long frame. In a browser it handles the events that have come
    /// and returns at once (a page resumes when it is seen again: BrowserPage::OnVisibility).
    void WaitWhilePaused(Input& input);
    bool closeRequested() const { return events_.closeRequested(); }
    /// Called with each touch and key passed to the game (see WindowEvents::onEvent).
    void SetInputListener(std::function<void(const InputEvent&)> listener) { events_.onEvent = std::move(listener); }

    /// The picture's size in pixels: the screen size the game sees.
    int width() const { return letterbox_.picture().width; }
    int height() const { return letterbox_.picture().height; }
    /// Where the picture sits in the window's drawable area (pixels, origin bottom-left), and the
    /// drawable area's size.
    const PixelRect& picture() const { return letterbox_.picture(); }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// The windowed position and size (the last ones before full screen, while full screen) and
    /// whether it is full screen now: what to store for the next run.
    WindowPlacement placement() const;

    /// Shows the frame the renderer drew into the default framebuffer.
    void Present();
    /// Seconds since the previous call (real time), and sleeps to keep `targetFps` when > 0.
    double Pace(int targetFps);

private:
    /// Before video starts: what the X client of a game that reads no typed text can skip.
    static void PrepareX11Client();
    bool Create(const WindowSettings& settings, std::string& error);
    void SetIcon(const std::string& file);
    void RememberWindowedPlacement();
    /// The page's insets, mapped to the picture, as the application's (browser only).
    void FitPageInsets();

    Application& app_;
    Letterbox letterbox_{540, 960};
    WindowEvents events_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    WindowPlacement windowed_;
    int restoring_ = 0;  // frames left before the window's own size counts as its windowed size again
    unsigned long long lastTicks_ = 0;
    bool pageInsets_ = false;
    std::optional<Application::SafeInsets> windowInsets_;  // the page's, once it measured them
};

}  // namespace engine
