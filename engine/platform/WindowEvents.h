#pragma once
// WindowEvents: what the desktop's events mean to the game. It reads SDL's event queue and
//   - turns the mouse (finger 0) and touch screens (fingers 1 and up) into the engine's input
//     events, in picture pixels through the letterbox: a press on a bar does nothing, and a
//     drag that leaves the picture runs along its edge. Each finger on the screen has its own
//     number while it is down, the lowest free one from 1 (whatever ids the device gives its
//     fingers: large, negative, or the same on two devices); the mouse events SDL makes up from
//     touches, and the touches it makes up from the mouse, are not passed on a second time. A
//     touch the platform takes away (touchCancelled says so at its finger up) ends as a cancel;
//   - pauses the application (Application::SetPaused) when the window loses the focus or is
//     minimised, and resumes it when the window has the focus again and is not minimised.
//     Touches held at that moment are cancelled in the frame that pauses, so no finger stays
//     down because its release happened while another window had the mouse;
//   - takes F11 and Alt+Enter as requests to toggle full screen (the game never sees them);
//   - notes a request to close the window.
// It needs SDL's event queue only, not a window, so tests push events into the queue headless.

#include "engine/input/Input.h"
#include "engine/platform/Letterbox.h"

#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class Application;

class WindowEvents {
public:
    /// `app` is paused and resumed; `letterbox` maps positions (the window keeps it fitted).
    WindowEvents(Application& app, const Letterbox& letterbox)
        : app_(app),
          letterbox_(letterbox),
          drawableWidth_(letterbox.picture().width),
          drawableHeight_(letterbox.picture().height) {}

    /// How window coordinates (points, origin top-left) become drawable pixels. Call when the
    /// window's size changes; until then the window is the picture's size, a pixel a point.
    /// A point stands for its centre: the top-left point is the pixel just inside the corner.
    void SetScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    /// Handles every event waiting in SDL's queue. Touches and keys go to `input`; while the
    /// application is paused they are dropped (the click that brings a window back only does that).
    void Drain(Input& input);
    /// Handles one event.
    void Handle(const SDL_Event& event, Input& input);

    /// The browser's page went out of sight or is being left (true), or is seen again (false):
    /// the application pauses (reason "minimised") as for a minimised window, and resumes.
    /// Called at that moment, outside any frame; held touches are cancelled for the next frame.
    void SetPageHidden(bool hidden, Input& input);
    bool closeRequested() const { return closeRequested_; }
    /// True once for each F11 or Alt+Enter since the last call.
    bool TakeFullscreenToggle();
    /// Called with each input event passed to the game (a trace of the window's input).
    std::function<void(const InputEvent&)> onEvent;
    /// Asked once at each touch screen finger up, with the device's id of the finger: true when
    /// the platform took that touch away (a browser's touchcancel: a system gesture, an alert)
    /// rather than the player lifting it. SDL hands both over as a finger up; the game then gets
    /// a cancel, so it does not act on a gesture the player never finished. Unset: every finger
    /// up is an end (a desktop's SDL reports no cancels).
    std::function<bool(long long id)> touchCancelled;

private:
    void HandleWindowEvent(const SDL_Event& event, Input& input);
    void HandleMouse(const SDL_Event& event, Input& input);
    /// A touch screen's finger; `cancelled`: a finger up that is a cancel.
    void HandleFinger(const SDL_Event& event, Input& input, bool cancelled);
    void HandleKey(const SDL_Event& event, Input& input);
    void UpdatePause(Input& input);
    /// Window point to drawable pixels, origin bottom-left.
    glm::vec2 ToPixels(float x, float y) const;

    /// The touch goes down only on the picture; moves and ends run along its edge.
    void Press(Input& input, int finger, glm::vec2 pixels);
    void Drag(Input& input, InputVerb verb, int finger, glm::vec2 pixels);
    bool IsDown(int finger) const;
    void Send(Input& input, const InputEvent& event);
    /// The number of a device's finger while it is down, or -1.
    int FingerOf(long long device, long long id) const;
    /// Presses the lowest free number for a device's finger that went down.
    void FingerDown(Input& input, long long device, long long id, glm::vec2 pixels);

    struct DeviceFinger {
        long long device, id;
        int finger;
    };

    Application& app_;
    const Letterbox& letterbox_;
    int drawableWidth_, drawableHeight_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    std::vector<int> down_;  // fingers down on the picture (0 = the mouse)
    std::vector<DeviceFinger> fingers_;  // the touch screens' fingers down, by number
    bool focused_ = true;
    bool minimised_ = false;
    bool closeRequested_ = false;
    int fullscreenToggles_ = 0;
};

}  // namespace engine
