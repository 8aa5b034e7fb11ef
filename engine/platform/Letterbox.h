#pragma once
// Letterbox: where the game's picture sits in a window of any shape. The picture keeps the
// shape it was made for (portrait 9:16 by default) and is as large as the window allows,
// centred, with bars on the two sides the window has too much of. Pointer positions map from
// the window to the picture; positions on a bar belong to no one.
//
// All positions are pixels of the window's drawable area with the origin at the bottom-left,
// the engine's convention for touches.

#include "engine/platform/Application.h"

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

/// A rectangle of pixels, origin bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Letterbox {
public:
    /// A picture of `pictureWidth` x `pictureHeight` (only its shape matters), at first filling a
    /// window of that size. Sizes below 1 count as 1.
    Letterbox(int pictureWidth, int pictureHeight);

    /// Fits the picture into a window of `windowWidth` x `windowHeight` pixels. The picture is at
    /// least one pixel each way, so even a collapsed window keeps a valid screen size.
    void Fit(int windowWidth, int windowHeight);

    /// The picture's rectangle in the window.
    const PixelRect& picture() const { return picture_; }

    /// The position in picture pixels (origin at the picture's bottom-left) of window position
    /// `p`, or nothing when `p` is on a bar or outside the window.
    std::optional<glm::vec2> ToPicture(glm::vec2 p) const;
    /// The same, but a position off the picture is brought to its nearest edge: a finger that
    /// went down on the picture and drags onto a bar keeps moving along the edge.
    glm::vec2 ToPictureClamped(glm::vec2 p) const;

    /// The part of the window's insets (pixels reaching in from each of its edges: a notch,
    /// rounded corners, a browser's bars) that reaches into the picture: the bar on a side takes
    /// the first part of the inset there.
    Application::SafeInsets OnPicture(const Application::SafeInsets& window) const;

private:
    float aspect_;  // width / height
    PixelRect picture_;
    int windowWidth_ = 1, windowHeight_ = 1;
};

}  // namespace engine
