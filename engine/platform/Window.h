#pragma once
// Window: the desktop platform. An SDL2 window with an OpenGL 3.3 core context; it turns SDL's
// events into the engine's input events (the mouse is finger 0, touch screens give real fingers)
// and reports when the user closes the window.

#include "engine/input/Input.h"

#include <glm/vec4.hpp>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class Window final : public InputBackend {
public:
    Window() = default;
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a resizable window of `width` x `height` pixels. Returns false with the reason.
    [[nodiscard]] bool Open(int width, int height, const std::string& title, std::string& error);
    void Poll(long frame, Input& input) override;
    bool closeRequested() const { return closeRequested_; }
    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// Shows the frame the renderer drew into the default framebuffer.
    void Present();
    /// Seconds since the previous call (real time), and sleeps to keep `targetFps` when > 0.
    double Pace(int targetFps);

private:
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    unsigned long long lastTicks_ = 0;
};

}  // namespace engine
