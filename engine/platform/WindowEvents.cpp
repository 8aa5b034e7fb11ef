#include "engine/platform/WindowEvents.h"

#include "engine/platform/Application.h"

#include "engine/platform/SdlLibrary.h"

#include <algorithm>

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

constexpr int kMouse = 0;

}  // namespace

void WindowEvents::SetScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    scaleX_ = float(drawableWidth_) / float(std::max(1, windowWidth));
    scaleY_ = float(drawableHeight_) / float(std::max(1, windowHeight));
}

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
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!app_.isPaused()) HandleMouse(ev, input);
            break;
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
    UpdatePause(input);
}

void WindowEvents::SetPageHidden(bool hidden, Input& input) {
    minimised_ = hidden;
    UpdatePause(input);
}

void WindowEvents::UpdatePause(Input& input) {
    const bool pause = !focused_ || minimised_;
    if (pause == app_.isPaused()) return;
    if (pause) {
        // The pause arrives in a frame's input phase, so the game still sees these cancels.
        for (int finger : down_) input.Apply({0, InputVerb::Cancel, finger, {}, Key::A});
        down_.clear();
    }
    app_.SetPaused(pause, minimised_ ? "minimised" : "focus");
}

void WindowEvents::HandleMouse(const SDL_Event& ev, Input& input) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) Press(input, kMouse, ToPixels(float(ev.button.x), float(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            Drag(input, InputVerb::Move, kMouse, ToPixels(float(ev.motion.x), float(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT)
                Drag(input, InputVerb::Up, kMouse, ToPixels(float(ev.button.x), float(ev.button.y)));
            break;
        default: {
            // Touch screens: positions are 0..1 of the window, top-left origin. Finger 0 is the mouse.
            const int finger = 1 + int(ev.tfinger.fingerId % 1000);
            const glm::vec2 pixels{ev.tfinger.x * float(drawableWidth_), float(drawableHeight_) * (1.0f - ev.tfinger.y)};
            if (ev.type == SDL_FINGERDOWN) Press(input, finger, pixels);
            else Drag(input, ev.type == SDL_FINGERUP ? InputVerb::Up : InputVerb::Move, finger, pixels);
            break;
        }
    }
}

bool WindowEvents::IsDown(int finger) const { return std::find(down_.begin(), down_.end(), finger) != down_.end(); }

void WindowEvents::Press(Input& input, int finger, glm::vec2 pixels) {
    if (IsDown(finger)) return;
    std::optional<glm::vec2> at = letterbox_.ToPicture(pixels);
    if (!at) return;  // on a bar
    down_.push_back(finger);
    input.Apply({0, InputVerb::Down, finger, *at, Key::A});
}

void WindowEvents::Drag(Input& input, InputVerb verb, int finger, glm::vec2 pixels) {
    if (!IsDown(finger)) return;
    if (verb == InputVerb::Up) std::erase(down_, finger);
    input.Apply({0, verb, finger, letterbox_.ToPictureClamped(pixels), Key::A});
}

void WindowEvents::HandleKey(const SDL_Event& ev, Input& input) {
    if (ev.key.repeat) return;
    const SDL_Keycode sym = ev.key.keysym.sym;
    if (sym == SDLK_F11 || (sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT))) {
        ++fullscreenToggles_;
        return;
    }
    if (app_.isPaused()) return;
    if (std::optional<Key> k = KeyFromSdl(sym)) input.Apply({0, InputVerb::Key, 0, {}, *k});
}

bool WindowEvents::TakeFullscreenToggle() {
    if (fullscreenToggles_ == 0) return false;
    --fullscreenToggles_;
    return true;
}

}  // namespace engine
