#pragma once
// MazeInputScript: a solved maze as an input script (the --input format) that plays it through
// the touch path: a tap at the screen centre starts the level, then every swipe is a finger down
// at the centre, a 200-pixel move in the swipe's direction on the next frame (shorter, and clear
// of the banner band, on a small screen: Write) and the finger up
// on the frame after; the next swipe waits until the slide is over (its cells at the level's
// speed, at the headless 60 frames a second) and a few frames more.

#include "maze/MazeModel.h"
#include "maze/MazeSolver.h"

#include <string>

class MazeInputScript {
public:
    static constexpr int kFramesPerSecond = 60;
    /// The frame of the start tap, and of the first swipe (after the start screen has gone).
    static constexpr int kStartTapFrame = 10;
    static constexpr int kFirstSwipeFrame = 60;
    static constexpr int kSwipePixels = 200;
    /// Frames left between the end of a slide and the next finger down.
    static constexpr int kSettleFrames = 4;

    /// The script for a `screenWidth` x `screenHeight` screen whose bottom `zoneBottom` pixels
    /// take no swipes (the game's banner band). Swipes start at the centre and are 200 pixels
    /// long; on a screen too small for that they keep inside the screen and above the band
    /// (shorter, and from the middle of the band-free part). Empty when `Fits` is false.
    static std::string Write(const MazeSolution& solution, const MazeModel& model, int screenWidth, int screenHeight,
                             int zoneBottom = 0);
    /// Whether a screen leaves room for a swipe: a few pixels each way, above `zoneBottom`.
    static bool Fits(int screenWidth, int screenHeight, int zoneBottom = 0);
    static constexpr int kMinSwipePixels = 4;
    /// Frames a slide of `cells` cells lasts at `speed` units per second (at least one).
    static int SlideFrames(int cells, float speed);
};
