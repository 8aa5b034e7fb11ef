#include "engine/platform/Window.h"

#include "engine/base/Services.h"
#include "engine/platform/Application.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Gl.h"
#include "engine/platform/Log.h"
#include "engine/platform/Multisampling.h"

#include "engine/platform/SdlLibrary.h"
#include "engine/platform/Trace.h"

// The icon is the only picture the platform reads; a private PNG-only decoder keeps it apart
// from the UI's sprite library.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__)
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

/// The usable areas of the displays there are now, in SDL's order (the first is the primary).
std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) out.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return out;
}

/// Shrinks a remembered size to the largest display's usable area: a window as large as the file
/// says (up to 16384 a side) would take gigabytes of framebuffer for pixels no one can see.
void FitLargestDisplay(int& w, int& h, const std::vector<DisplayArea>& displays) {
    int maxW = 0, maxH = 0;
    for (const DisplayArea& d : displays) {
        maxW = std::max(maxW, d.width);
        maxH = std::max(maxH, d.height);
    }
    if (maxW <= 0 || maxH <= 0) return;  // no display tells its size: keep what was asked
    w = std::min(w, maxW);
    h = std::min(h, maxH);
}

/// Leaving full screen, the window gets back its own size and place; without a window manager
/// nobody else would give them back. For this many frames afterwards the window's reported
/// size is not taken as its windowed size: the window system may still report the desktop's.
constexpr int kRestoreFrames = 30;

}  // namespace

// The event handler reads the letterbox while being constructed and keeps a reference to it, so
// letterbox_ must stay declared before events_.
Window::Window(Application& app) : app_(app), events_(app, letterbox_) {}

// The context goes before the window it was made for, and the video subsystem last. A window left
// without a context by a failed Create is released here too.
Window::~Window() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || gl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowSettings& settings, std::string& error) {
#if !defined(__EMSCRIPTEN__)  // a page always has its canvas
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a window (no display: DISPLAY and WAYLAND_DISPLAY are unset); use --headless to run "
                "without one";
        return false;
    }
#endif
    std::string library;
    if (!SdlLibrary::Open(library)) {
        error = "cannot open a window (" + library + "); use --headless to run without one";
        return false;
    }
    PrepareX11Client();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; a window nobody can see would
    // run forever, so that is a failure unless someone asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (invisible && !std::getenv("SDL_VIDEODRIVER") && !kBrowser) {
        error = "cannot open a window (no display found); use --headless to run without one";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    letterbox_ = Letterbox(settings.pictureWidth, settings.pictureHeight);
    pageInsets_ = kBrowser && settings.pageInsets;
    if (!Create(settings, error)) return false;
    // A page's icons are its manifest's: SDL would only keep a converted copy of this one.
    if (!kBrowser) SetIcon(settings.iconFile);
    // The browser paces frames itself (requestAnimationFrame); asking SDL would only warn.
    if (!kBrowser) SDL_GL_SetSwapInterval(1);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.x = x;
    windowed_.y = y;
    if (settings.placement && settings.placement->fullscreen) SetFullscreen(true);
    // A page out of sight gets no animation frames, so its pause cannot wait for the next one:
    // the game pauses (and saves) the moment the page is hidden or left.
    if (kBrowser)
        BrowserPage::OnVisibility([this](bool hidden) {
            if (!Services::Instance || !Services::Instance->input) return;
            events_.SetPageHidden(hidden, *Services::Instance->input);
            if (!app_.isPaused()) lastTicks_ = SDL_GetPerformanceCounter();  // the hidden time is no frame
        });
    if (kBrowser) {
        BrowserPage::WatchTouchCancels();
        events_.touchCancelled = [](long long id) { return BrowserPage::TakeTouchCancel(id); };
    }
    Fit();
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

void Window::PrepareX11Client() {
#if !defined(__EMSCRIPTEN__)
    // Opening its input method, Xlib compiles the locale's compose table (half a megabyte of text,
    // a quarter of video start-up) so that typed key sequences can make accented letters. The
    // game takes keys, never typed text: an empty table serves it. A table the user chose stays.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

bool Window::Create(const WindowSettings& settings, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches come as fingers, not as a mouse
    // Desktop OpenGL 3.3 core; in the browser WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kBrowser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kBrowser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = settings.width, h = settings.height;
    int x = int(SDL_WINDOWPOS_CENTERED), y = int(SDL_WINDOWPOS_CENTERED);
    if (const auto& p = settings.placement) {
        const std::vector<DisplayArea> displays = Displays();
        if (settings.keepPlacementSize) {
            w = p->width;
            h = p->height;
            FitLargestDisplay(w, h, displays);
        }
        const OpeningPlace place = PlaceOnDisplays(p->x, p->y, w, h, displays);
        w = place.width;
        h = place.height;
        if (!place.centred) {
            x = place.x;
            y = place.y;
        } else {
            x = y = int(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
        }
    }
    // Smooth edges with the samples asked for, where the display offers them; a plain framebuffer
    // otherwise. Automatic asks for 4 and goes without on a software rasteriser, which pays for
    // every sample with its frame time. To learn which it is, automatic opens a plain window
    // first, hidden, and asks the driver: a software rasteriser keeps it, so it makes one window
    // and one context (each costs it tens of milliseconds); a GPU, where they are cheap, opens
    // again with samples.
    auto open = [&](int samples, Uint32 extra) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(settings.title.c_str(), x, y, w, h, flags | extra);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
    };
    auto close = [&] {
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        gl_ = nullptr;
        window_ = nullptr;
    };
    const bool automatic = !IsMsaaSetting(settings.msaa);
    int samples = automatic ? 4 : settings.msaa;
    std::string unused;
    auto software = [&] { return GlFunctionTable::Load(SDL_GL_GetProcAddress, unused) && IsSoftwareRasteriser(); };
    if (automatic && !kBrowser) {
        open(0, SDL_WINDOW_HIDDEN);
        if (gl_ && software()) {
            SDL_ShowWindow(window_);
            samples = 0;
        } else {
            close();
        }
    }
    if (!gl_ && samples > 0) {
        open(samples, 0);
        // A page's canvas keeps the first context it was given, so there the samples are asked
        // for first and dropped after.
        if (gl_ && automatic && kBrowser && software()) close();
    }
    if (!gl_) {
        close();
        open(0, 0);
    }
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    if (!gl_) {
        error = std::string(kBrowser ? "cannot create a WebGL2 context (" : "cannot create an OpenGL 3.3 context (") +
                SDL_GetError() +
                "); use --headless to run without one";
        return false;
    }
    if (!GlFunctionTable::Load(SDL_GL_GetProcAddress, error)) {
        error += "; use --headless to run without one";
        return false;
    }
    return true;
}

// An icon is optional: failure here is logged or passed over and never stops the window from
// opening.
void Window::SetIcon(const std::string& file) {
    if (file.empty()) return;
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA whatever the file holds, which the 32 bits and w * 4 bytes a row
    // below depend on.
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("Window icon \"" + file + "\" could not be read (" + stbi_failure_reason() +
                     "); the window has no icon.");
        return;
    }
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, icon);  // SDL copies the pixels
        SDL_FreeSurface(icon);
    }
    // The surface only borrowed these pixels, so they are freed after it.
    stbi_image_free(pixels);
}

void Window::Fit() {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    events_.SetScale(winW, winH, drawableWidth_, drawableHeight_);
    letterbox_.Fit(drawableWidth_, drawableHeight_);
    app_.screenWidth = width();
    app_.screenHeight = height();
    if (pageInsets_) FitPageInsets();
}

void Window::FitPageInsets() {
    Application::SafeInsets measured;
    if (BrowserPage::TakeSafeArea(measured)) windowInsets_ = measured;
    if (!windowInsets_) return;
    // Whole pixels, as --safe-area gives them.
    Application::SafeInsets insets = letterbox_.OnPicture(*windowInsets_);
    for (float* edge : {&insets.top, &insets.bottom, &insets.left, &insets.right}) *edge = std::round(*edge);
    if (app_.safeInsetsGiven && app_.safeInsets == insets) return;
    app_.safeInsets = insets;
    app_.safeInsetsGiven = true;
    if (Services::Instance && Services::Instance->trace)
        Services::Instance->trace->Record("app", "safeArea",
                                          {{"top", insets.top}, {"bottom", insets.bottom}, {"left", insets.left},
                                           {"right", insets.right}, {"source", "page"}});
}

void Window::RememberWindowedPlacement() {
    if (restoring_ > 0) {
        --restoring_;
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

// Toggles are carried out one by one after draining, so two requests in one frame end where they
// began.
void Window::Poll(long /*frame*/, Input& input) {
    events_.Drain(input);
    while (events_.TakeFullscreenToggle()) SetFullscreen(!fullscreen());
    RememberWindowedPlacement();
}

void Window::WaitWhilePaused(Input& input) {
    SDL_Event ev;
    // A page must not block: it handles what has come and returns to the browser.
    while (app_.isPaused() && !events_.closeRequested() && (kBrowser ? SDL_PollEvent(&ev) : SDL_WaitEventTimeout(&ev, 250)))
        events_.Handle(ev, input);
    while (events_.TakeFullscreenToggle()) SetFullscreen(!fullscreen());
    if (!app_.isPaused()) lastTicks_ = SDL_GetPerformanceCounter();
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) RememberWindowedPlacement();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen could not be switched ") + (on ? "on" : "off") + " (" + SDL_GetError() +
                     ").");
        return;
    }
    if (on) return;
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    restoring_ = kRestoreFrames;
}

WindowPlacement Window::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen();
    return p;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

double Window::Pace(int targetFps) {
    const double freq = double(SDL_GetPerformanceFrequency());
    if (targetFps > 0 && !kBrowser) {  // a page's frames come at the display's pace; a sleep would spin
        double frame = 1.0 / targetFps;
        double elapsed = double(SDL_GetPerformanceCounter() - lastTicks_) / freq;
        if (elapsed < frame) SDL_Delay(Uint32((frame - elapsed) * 1000.0));
    }
    unsigned long long now = SDL_GetPerformanceCounter();
    double seconds = double(now - lastTicks_) / freq;
    lastTicks_ = now;
    return seconds;
}

}  // namespace engine
