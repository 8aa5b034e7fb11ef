/*
 * Turns a solved path into a text of timed pointer events. Write fits a centre and swipe length to
 * the screen, taps once, then adds three events per swipe. One frame counter runs through the
 * loop, and SlideFrames carries it past each slide.
 */
#include "maze/MazeInputScript.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Event(int frame, const char* verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

int MazeInputScript::SlideFrames(int cells, float speed) {
    if (!(speed > 0.0f)) return 1;
    const double seconds = double(cells) * double(MazeModel::kCellSize) / double(speed);
    // The small subtraction keeps rounding noise from adding a frame: 4 cells at speed 45 take
    // 6/45 s, which is 8 frames and must not become 9.
    return std::max(1, int(std::ceil(seconds * kFramesPerSecond - 1e-6)));
}

bool MazeInputScript::Fits(int screenWidth, int screenHeight, int zoneBottom) {
    return screenWidth / 2 - 1 >= kMinSwipePixels && (screenHeight - zoneBottom) / 2 - 1 >= kMinSwipePixels;
}

std::string MazeInputScript::Write(const MazeSolution& solution, const MazeModel& model, int screenWidth,
                                   int screenHeight, int zoneBottom) {
    if (!Fits(screenWidth, screenHeight, zoneBottom)) return {};
    const int cx = screenWidth / 2;  // origin bottom-left: up is +y
    int cy = screenHeight / 2;
    int d = std::min(kSwipePixels, screenWidth / 2 - 1);
    if (cy - d <= zoneBottom) {
        // From the centre a swipe down would reach the band (or start in it): the middle of the rest.
        cy = (zoneBottom + screenHeight) / 2;
        // On a wide screen 300 high with no band, cy is 150 and d drops from 200 to 149, so
        // vertical swipes end at 1 and 299.
        d = std::min(d, (screenHeight - zoneBottom) / 2 - 1);
    }
    std::string s = "# " + model.name + ": " + std::to_string(solution.path.size()) + " swipes, " +
                    solution.PathText() + "\n";
    s += Event(kStartTapFrame, "down", cx, cy) + Event(kStartTapFrame + 1, "up", cx, cy);
    int frame = kFirstSwipeFrame;
    for (const MazeSwipe& w : solution.path) {
        const int dx = w.dir == 'L' ? -d : w.dir == 'R' ? d : 0;
        const int dy = w.dir == 'D' ? -d : w.dir == 'U' ? d : 0;
        s += Event(frame, "down", cx, cy);
        s += Event(frame + 1, "move", cx + dx, cy + dy);
        s += Event(frame + 2, "up", cx + dx, cy + dy);
        // Counted from the finger down: 4 cells at speed 45 add 2 + 8 + 4, so a swipe at frame 60
        // is followed by one at 74.
        frame += 2 + SlideFrames(w.cells, model.speed) + kSettleFrames;
    }
    return s;
}
