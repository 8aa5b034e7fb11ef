#pragma once
// RenderOverlay: something drawn on top of the 3D pass (the UI canvas, debug text). Register one
// with RenderSystem::AddOverlay; the renderer calls it once per drawn frame, after the scene and
// before the frame is read back for a screenshot or shown.

namespace engine {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Draws into the bound framebuffer of `width` x `height` pixels (origin bottom-left).
    /// Called only while an OpenGL 3.3 core context is current: never in a headless frame that is
    /// not captured. On entry the viewport covers the frame, depth test and face culling are off,
    /// blending is on with (src alpha, 1 - src alpha) and no program or vertex array is bound.
    /// The overlay may change any state; the renderer sets its own state again afterwards.
    virtual void DrawOverlay(int width, int height) = 0;
};

}  // namespace engine
