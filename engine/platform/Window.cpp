#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace engine {

namespace {

std::optional<Key> KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        default: return std::nullopt;
    }
}

bool IsSoftwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    std::string name(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software") != std::string::npos;
}

}  // namespace

Window::~Window() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || gl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, const std::string& title, std::string& error) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a window (no display: DISPLAY and WAYLAND_DISPLAY are unset); use --headless to run "
                "without one";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; a window nobody can see would
    // run forever, so that is a failure unless someone asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a window (no display found); use --headless to run without one";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches come as fingers, not as a mouse
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Smooth edges where the display offers multisampling; a plain framebuffer otherwise.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_) gl_ = SDL_GL_CreateContext(window_);
    if (gl_ && IsSoftwareRenderer()) {
        // Multisampling costs a software rasteriser several times its frame; go without.
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (!gl_) {
        if (window_) SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
    }
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); use --headless to run without one";
        return false;
    }
    if (!gl_) {
        error = std::string("cannot create an OpenGL 3.3 context (") + SDL_GetError() +
                "); use --headless to run without one";
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

void Window::Poll(long /*frame*/, Input& input) {
    SDL_Event ev;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // Window coordinates (top-left origin, points) to pixels with the origin at the bottom-left.
    auto toPixels = [&](float x, float y) {
        return glm::vec2(x * float(width_) / float(winW), float(height_) - y * float(height_) / float(winH));
    };
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        switch (ev.type) {
            case SDL_QUIT: closeRequested_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                mouseDown_ = true;
                input.Apply({0, InputVerb::Down, 0, toPixels(float(ev.button.x), float(ev.button.y)), Key::A});
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_) break;
                input.Apply({0, InputVerb::Move, 0, toPixels(float(ev.motion.x), float(ev.motion.y)), Key::A});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                input.Apply({0, InputVerb::Up, 0, toPixels(float(ev.button.x), float(ev.button.y)), Key::A});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                e.verb = ev.type == SDL_FINGERDOWN ? InputVerb::Down : ev.type == SDL_FINGERUP ? InputVerb::Up : InputVerb::Move;
                e.finger = 1 + int(ev.tfinger.fingerId % 1000);  // finger 0 is the mouse
                e.position = {ev.tfinger.x * float(width_), float(height_) * (1.0f - ev.tfinger.y)};
                input.Apply(e);
                break;
            }
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (auto k = KeyFromSdl(ev.key.keysym.sym)) {
                    e.verb = InputVerb::Key;
                    e.key = *k;
                    input.Apply(e);
                }
                break;
            default: break;
        }
    }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

double Window::Pace(int targetFps) {
    const double freq = double(SDL_GetPerformanceFrequency());
    if (targetFps > 0) {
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
