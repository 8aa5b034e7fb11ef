/*
 * Each SDL event is sorted by type into the window, mouse, finger or key handler, and the input
 * events that result leave through Send. Positions take two steps: window points or touch
 * fractions become drawable pixels with a bottom-left origin, then the letterbox turns those into
 * picture pixels. The numbers in down_ are touches whose Down was sent and has not ended; Press
 * and Drag check it, so a move or an end without a Down goes no further. fingers_ ties device ids
 * to those numbers and has to change in step with down_. Focus and minimising are kept as two
 * flags, from which UpdatePause derives the one pause state.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/platform/Application.h"

#include "engine/platform/SdlLibrary.h"

#include <algorithm>

namespace engine {

namespace {

// The three range lines need Key to list its letters, digits and function keys in unbroken order:
// SDLK_c becomes Key::A + 2. A key without a counterpart gives nullopt, and HandleKey then drops
// it.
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

// FingerDown hands out numbers from 1, so a touch never shares the mouse's number.
constexpr int kMouse = 0;

}  // namespace

// Sizes are raised to at least 1, so a window reported as 0 wide cannot cause a division by zero.
// A 540-point window with a 1080-pixel drawable gives a scale of 2.
void WindowEvents::SetScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    scaleX_ = float(drawableWidth_) / float(std::max(1, windowWidth));
    scaleY_ = float(drawableHeight_) / float(std::max(1, windowHeight));
}

// At scale 1 and a drawable height of 960, the point (0, 0) becomes (0.5, 959.5): the half moves
// to the point's centre, and the subtraction turns y upwards.
glm::vec2 WindowEvents::ToPixels(float x, float y) const {
    return {(x + 0.5f) * scaleX_, float(drawableHeight_) - (y + 0.5f) * scaleY_};
}

void WindowEvents::Drain(Input& input) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev, input);
}

void WindowEvents::Handle(const SDL_Event& ev, Input& input) {
    switch (ev.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(ev, input); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            if (!app_.isPaused()) HandleMouse(ev, input);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            if (!app_.isPaused()) HandleFinger(ev, input, false);
            break;
        case SDL_FINGERUP: {
            // Asked even while paused or for a finger not down here, so no mark of a cancel is
            // left behind for a later touch that gets the same id.
            const bool cancelled =
                ev.tfinger.touchId != SDL_MOUSE_TOUCHID && touchCancelled && touchCancelled(ev.tfinger.fingerId);
            if (!app_.isPaused()) HandleFinger(ev, input, cancelled);
            break;
        }
        // Keys go on even while paused, because HandleKey still counts full-screen toggles then;
        // it drops the others itself.
        case SDL_KEYDOWN: HandleKey(ev, input); break;
        default: break;
    }
}

void WindowEvents::HandleWindowEvent(const SDL_Event& ev, Input& input) {
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        default: return;
    }
    // Reached only when one of the flags or the close request was touched; other window events
    // have returned above.
    UpdatePause(input);
}

// Shares its flag with the minimise events, so showing the page resumes nothing while the focus is
// still lost.
void WindowEvents::SetPageHidden(bool hidden, Input& input) {
    minimised_ = hidden;
    UpdatePause(input);
}

void WindowEvents::UpdatePause(Input& input) {
    const bool pause = !focused_ || minimised_;
    // Only a change of state goes on. If the focus goes first and the window is then minimised,
    // the second event stops here and the reason given stays "focus".
    if (pause == app_.isPaused()) return;
    // The cancels go straight to Send because Drag would erase from down_ while the loop walks it.
    if (pause) {
        // The pause arrives in a frame's input phase, so the game still sees these cancels.
        for (int finger : down_) Send(input, {0, InputVerb::Cancel, finger, {}, Key::A});
        down_.clear();
        // A finger held through the pause is forgotten too: its later moves and its release find
        // no number, and it has to touch again to count.
        fingers_.clear();
    }
    app_.SetPaused(pause, minimised_ ? "minimised" : "focus");
}

void WindowEvents::HandleMouse(const SDL_Event& ev, Input& input) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // a touch, which comes as a finger too
            if (ev.button.button == SDL_BUTTON_LEFT) Press(input, kMouse, ToPixels(float(ev.button.x), float(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves with no button held end in Drag, which ignores a number that is not down, so
            // hovering sends nothing.
            Drag(input, InputVerb::Move, kMouse, ToPixels(float(ev.motion.x), float(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            if (ev.button.button == SDL_BUTTON_LEFT)
                Drag(input, InputVerb::Up, kMouse, ToPixels(float(ev.button.x), float(ev.button.y)));
            break;
        default: break;
    }
}

void WindowEvents::HandleFinger(const SDL_Event& ev, Input& input, bool cancelled) {
    // Positions are 0..1 of the window, top-left origin.
    if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, which comes as finger 0
    // SDL measures y from the top: 0.25 in a drawable 1920 high becomes 1440 from the bottom.
    const glm::vec2 pixels{ev.tfinger.x * float(drawableWidth_), float(drawableHeight_) * (1.0f - ev.tfinger.y)};
    const long long device = ev.tfinger.touchId, id = ev.tfinger.fingerId;
    if (ev.type == SDL_FINGERDOWN) {
        if (FingerOf(device, id) < 0) FingerDown(input, device, id, pixels);
        return;
    }
    const int finger = FingerOf(device, id);
    if (finger < 0) return;  // went down on a bar, or before a pause
    if (ev.type == SDL_FINGERMOTION) {
        Drag(input, InputVerb::Move, finger, pixels);
        return;
    }
    // The end is sent while the finger still has its number; the line after frees that number for
    // the next touch.
    Drag(input, cancelled ? InputVerb::Cancel : InputVerb::Up, finger, pixels);
    std::erase_if(fingers_, [finger](const DeviceFinger& f) { return f.finger == finger; });
}

int WindowEvents::FingerOf(long long device, long long id) const {
    for (const DeviceFinger& f : fingers_)
        if (f.device == device && f.id == id) return f.finger;
    return -1;
}

// With 1 and 2 down and 1 lifted, the next finger gets 1 again while 2 keeps its number.
void WindowEvents::FingerDown(Input& input, long long device, long long id, glm::vec2 pixels) {
    int finger = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [finger](const DeviceFinger& f) { return f.finger == finger; }))
        ++finger;
    Press(input, finger, pixels);
    // Press reports nothing, so down_ is asked whether the touch landed. One that began on a bar
    // is not recorded, and sliding onto the picture later does not start it.
    if (IsDown(finger)) fingers_.push_back({device, id, finger});
}

void WindowEvents::Send(Input& input, const InputEvent& event) {
    if (onEvent) onEvent(event);
    input.Apply(event);
}

bool WindowEvents::IsDown(int finger) const { return std::find(down_.begin(), down_.end(), finger) != down_.end(); }

void WindowEvents::Press(Input& input, int finger, glm::vec2 pixels) {
    if (IsDown(finger)) return;
    std::optional<glm::vec2> at = letterbox_.ToPicture(pixels);
    if (!at) return;  // on a bar
    down_.push_back(finger);
    Send(input, {0, InputVerb::Down, finger, *at, Key::A});
}

// Clamping always yields a position, so a release outside the picture still ends the touch.
void WindowEvents::Drag(Input& input, InputVerb verb, int finger, glm::vec2 pixels) {
    if (!IsDown(finger)) return;
    if (verb == InputVerb::Up || verb == InputVerb::Cancel) std::erase(down_, finger);
    Send(input, {0, verb, finger, letterbox_.ToPictureClamped(pixels), Key::A});
}

void WindowEvents::HandleKey(const SDL_Event& ev, Input& input) {
    // Holding F11 counts as one toggle, not one for each repeat.
    if (ev.key.repeat) return;
    const SDL_Keycode sym = ev.key.keysym.sym;
    // Tested before the pause check, so full screen can be toggled while paused. Enter without Alt
    // falls through and reaches the game as Key::Enter.
    if (sym == SDLK_F11 || (sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT))) {
        ++fullscreenToggles_;
        return;
    }
    if (app_.isPaused()) return;
    if (std::optional<Key> k = KeyFromSdl(sym)) Send(input, {0, InputVerb::Key, 0, {}, *k});
}

// A count rather than a flag: two presses between calls give true twice, so the second can undo
// the first.
bool WindowEvents::TakeFullscreenToggle() {
    if (fullscreenToggles_ == 0) return false;
    --fullscreenToggles_;
    return true;
}

}  // namespace engine
