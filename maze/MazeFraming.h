#pragma once
// MazeFraming: where the maze's rig stands so that a part of the level fills the screen's free
// view. The free view ("the safe viewport") is the screen less the canvas's safe insets, less
// the upper HUD band (progress bar, coins) and a bottom band, less a margin at the sides, in
// viewport units (0..1, origin bottom-left). The rig keeps the settings' fixed tilt; its
// sideways, vertical and backward offsets are solved so that every point given lies inside the
// safe viewport with the camera as close as it can be: on one axis the points then touch both
// edges of the safe viewport, on the other they are centred.
//
// Points are world positions: the corners of the framed cells at floor and wall-top height, and
// the box of a section's gate counter.

#include "engine/platform/Application.h"
#include "maze/MazeBuilder.h"
#include "maze/MazeSettings.h"

#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

namespace Vorrel {
class CameraController;
}

class MazeFraming {
public:
    /// The camera and the part of its view that framing fills.
    struct View {
        float fieldOfView = 60.0f;  ///< vertical, degrees
        float aspect = 0.5625f;     ///< width / height
        glm::vec4 safe{0.0f, 0.0f, 1.0f, 1.0f};  ///< x0, y0, x1, y1 in viewport units
    };

    /// Canvas units the HUD keeps: below the safe rect's top, above its bottom, at each side.
    struct Bands {
        float top = 430.0f, bottom = 60.0f, side = 30.0f;
        static Bands Of(const MazeSettings& s) { return {s.cameraHudTop, s.cameraHudBottom, s.cameraSideMargin}; }
    };

    /// The view of a `width` x `height` pixel screen with the given insets (see Canvas).
    static View ViewFor(int width, int height, const engine::Application::SafeInsets& insets, bool insetsGiven,
                        const Bands& bands, float fieldOfView);
    /// The same for the running engine's screen.
    static View ScreenView(const Bands& bands, float fieldOfView);
    /// The running screen's view through `rig`'s camera (a field of view of 60 without one).
    static View RigView(const Vorrel::CameraController& rig, const Bands& bands);
    /// The rig pose at tilt `pitch` (degrees below the horizon) that frames `points` in `view`.
    static MazeCameraPose Frame(std::span<const glm::vec3> points, float pitch, const View& view);
    /// The bounds x0, y0, x1, y1 of `points` seen from `pose` in `view`'s camera, in viewport units.
    static glm::vec4 Project(std::span<const glm::vec3> points, const MazeCameraPose& pose, const View& view);
    /// Moves and turns `rig` to `position` and `rotation`, gliding over `glideSeconds` of real
    /// time (0: at once).
    static void MoveRig(Vorrel::CameraController& rig, const glm::vec3& position, const glm::quat& rotation,
                        float glideSeconds);
    /// MoveRig to `pose`, which frames `points` in `view`, traced as camera "framed" {section,
    /// viewport, safe}: the points' bounds seen from the pose, and the safe viewport.
    static void FrameRig(Vorrel::CameraController& rig, std::span<const glm::vec3> points, const MazeCameraPose& pose,
                         const View& view, float glideSeconds, const std::string& section);
    /// The points that frame the floor rectangle `min`..`max` (world x, z) widened by the
    /// settings' margin: its corners at the floor and at the walls' top.
    static void BoxPoints(glm::vec2 min, glm::vec2 max, const MazeSettings& settings, std::vector<glm::vec3>& out);
    /// The points of a gate counter's text centred at `centre` (world).
    static void CounterPoints(glm::vec3 centre, const MazeSettings& settings, std::vector<glm::vec3>& out);
};
