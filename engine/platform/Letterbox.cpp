/*
 * Computes the centred picture rectangle for a window and converts positions and insets from
 * window to picture. Fit stores the rectangle and window size that the other methods read, so they
 * answer for the last window fitted.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int pictureWidth, int pictureHeight)
    : aspect_(float(std::max(1, pictureWidth)) / float(std::max(1, pictureHeight))) {
    Fit(std::max(1, pictureWidth), std::max(1, pictureHeight));
}

void Letterbox::Fit(int windowWidth, int windowHeight) {
    const int w = std::max(1, windowWidth);
    const int h = std::max(1, windowHeight);
    // The picture takes the whole of the window's shorter side (relative to its shape); the other
    // side is rounded to whole pixels, and the spare pixels go half to each bar.
    int pw = w, ph = h;
    // For a 9:16 picture in a 1000 x 1000 window, 1 > 0.5625, so the width becomes 562.5 rounded
    // to 563; the bars are 218 on the left and 219 on the right.
    if (float(w) / float(h) > aspect_) pw = std::clamp(int(std::lround(float(h) * aspect_)), 1, w);
    else ph = std::clamp(int(std::lround(float(w) / aspect_)), 1, h);
    picture_ = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    windowWidth_ = w;
    windowHeight_ = h;
}

Application::SafeInsets Letterbox::OnPicture(const Application::SafeInsets& window) const {
    const float left = float(picture_.x), bottom = float(picture_.y);
    const float right = float(windowWidth_ - picture_.x - picture_.width);
    const float top = float(windowHeight_ - picture_.y - picture_.height);
    // An inset of 50 over a bar of 30 reaches 20 into the picture; one the bar covers wholly gives
    // 0.
    return {std::max(0.0f, window.top - top), std::max(0.0f, window.bottom - bottom), std::max(0.0f, window.left - left),
            std::max(0.0f, window.right - right)};
}

std::optional<glm::vec2> Letterbox::ToPicture(glm::vec2 p) const {
    const glm::vec2 local = p - glm::vec2(float(picture_.x), float(picture_.y));
    if (local.x < 0.0f || local.y < 0.0f || local.x >= float(picture_.width) || local.y >= float(picture_.height))
        return std::nullopt;
    return local;
}

glm::vec2 Letterbox::ToPictureClamped(glm::vec2 p) const {
    const glm::vec2 local = p - glm::vec2(float(picture_.x), float(picture_.y));
    // Unlike ToPicture, the result can equal the full width or height, one past the last pixel.
    return {std::clamp(local.x, 0.0f, float(picture_.width)), std::clamp(local.y, 0.0f, float(picture_.height))};
}

}  // namespace engine
