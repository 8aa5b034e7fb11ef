/*
 * Turns a solved path into timed touch events, one text line each. A running frame number carries
 * the timing: each swipe moves it past its own gesture, the slide it causes and a short settling
 * gap.
 */
#include "maze/MazeInputScript.h"

#include <cmath>

namespace {

std::string Event(int frame, const char* verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

int MazeInputScript::SlideFrames(int cells, float speed) {
    // Written as a negation so that NaN is caught along with zero and negative speeds, before the
    // division.
    if (!(speed > 0.0f)) return 1;
    const double seconds = double(cells) * double(MazeModel::kCellSize) / double(speed);
    // Ten cells at speed 45 take 15 / 45 s, or 20 frames; the small subtraction keeps rounding
    // error from making that 21.
    return std::max(1, int(std::ceil(seconds * kFramesPerSecond - 1e-6)));
}

std::string MazeInputScript::Write(const MazeSolution& solution, const MazeModel& model, int screenWidth,
                                   int screenHeight) {
    const int cx = screenWidth / 2, cy = screenHeight / 2;  // origin bottom-left: up is +y
    std::string s = "# " + model.name + ": " + std::to_string(solution.path.size()) + " swipes, " +
                    solution.PathText() + "\n";
    s += Event(kStartTapFrame, "down", cx, cy) + Event(kStartTapFrame + 1, "up", cx, cy);
    int frame = kFirstSwipeFrame;
    for (const MazeSwipe& w : solution.path) {
        const int dx = w.dir == 'L' ? -kSwipePixels : w.dir == 'R' ? kSwipePixels : 0;
        const int dy = w.dir == 'D' ? -kSwipePixels : w.dir == 'U' ? kSwipePixels : 0;
        s += Event(frame, "down", cx, cy);
        s += Event(frame + 1, "move", cx + dx, cy + dy);
        s += Event(frame + 2, "up", cx + dx, cy + dy);
        // The 2 reaches the finger-up frame: with a 20-frame slide, a swipe begun at 60 lifts at
        // 62 and the next starts at 86.
        frame += 2 + SlideFrames(w.cells, model.speed) + kSettleFrames;
    }
    return s;
}
