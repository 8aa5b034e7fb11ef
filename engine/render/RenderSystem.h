#pragma once
// RenderSystem: the engine's renderer (an engine module running on FramePhase::Render).
//
// Each render phase, in order:
//   1. virtual cameras: the highest-priority live one drives the main camera's transform
//      (this runs headless too, so game code sees the same camera pose in every mode); when no
//      virtual camera is live any more the main camera gets back the local pose it had before.
//      A change of live view writes a `camera` `live` trace line naming its object (the main
//      camera's own when the last virtual camera went)
//   2. if frames are being drawn (a window context, or a screenshot due this frame headless):
//      build the draw list from every live renderer, seen from the main camera
//   3. submit it to OpenGL: clear to the camera's background, opaque queues, blended queues
//   4. overlays (the UI canvas), in registration order within their order value
//   5. screenshots due this frame are read back and written as PNG files
// The window shows the frame afterwards (Window::Present).
//
// Headless runs make no OpenGL context unless a screenshot is asked for; the context is then a
// surfaceless EGL one (software rendering works without a display) made on the first capture.

#include "engine/platform/Letterbox.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class GlRenderer;
class Light;
class OffscreenContext;
class RenderOverlay;
class Renderer;
class Transform;
class VirtualCamera;

class RenderSystem final : public EngineModule, public FrameSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // ---- overlays -------------------------------------------------------------------------
    /// Draws `overlay` after the 3D pass of every drawn frame; lower `order` draws first.
    /// The overlay must be removed before it is destroyed.
    void AddOverlay(RenderOverlay& overlay, int order = 0);
    void RemoveOverlay(RenderOverlay& overlay);

    // ---- lighting -------------------------------------------------------------------------
    /// Ambient light from above and from below; surfaces blend between them by their normal.
    glm::vec3 ambientSkyColor{0.62f, 0.66f, 0.74f};
    glm::vec3 ambientGroundColor{0.36f, 0.34f, 0.33f};
    /// The clear colour of frames drawn with no camera.
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // ---- output ---------------------------------------------------------------------------
    /// Draws every frame into the OpenGL context current now (the window's), into its default
    /// framebuffer. Returns false with the reason when the renderer cannot start on it.
    [[nodiscard]] bool UseCurrentContext(std::string& error);
    /// Frees every OpenGL object while the window's context is still current (call before the
    /// window closes); frames are no longer drawn afterwards.
    void ReleaseContext();
    /// Where the picture goes in the window's framebuffer of `windowWidth` x `windowHeight`
    /// pixels: the frame is drawn at the screen size into `picture` and the rest is cleared to
    /// black (a letterboxed window). Until called, the picture fills the framebuffer from (0, 0).
    void SetWindowPicture(const PixelRect& picture, int windowWidth, int windowHeight);
    /// True while an OpenGL context is in use (a window's, or the offscreen one after a capture).
    bool hasContext() const { return gl_ != nullptr; }
    /// Writes frame `frame` (Time::frameCount) as a PNG file at `path`, at the screen size.
    void RequestScreenshot(long frame, std::string path);
    /// Screenshots written so far and failed so far.
    int screenshotsWritten() const { return written_; }
    int screenshotsFailed() const { return failed_; }

    struct FrameStats {
        size_t drawCalls = 0;
        size_t instances = 0;
    };
    /// Counts of the last frame drawn (or built with BuildDrawList).
    const FrameStats& lastFrame() const { return stats_; }

    /// Builds the draw list of every live renderer seen through `view` (step 2 alone, no GL).
    const DrawList& BuildDrawList(const struct RenderView& view);

    // ---- registries (called by the components) --------------------------------------------
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    void AddVirtualCamera(VirtualCamera& v);
    void RemoveVirtualCamera(VirtualCamera& v);
    size_t rendererCount() const { return renderers_.size(); }
    /// Meshes loaded from files, by path, while someone holds them (see MeshFile::Load).
    std::unordered_map<std::string, std::weak_ptr<Mesh>>& meshFiles() { return meshFiles_; }
    /// See Camera::main().
    Camera* mainCamera() const;
    /// The first live directional light, or null (then only ambient light shades).
    Light* mainLight() const;
    /// The virtual camera driving the main camera now, or null.
    VirtualCamera* liveVirtualCamera() const;

    void RunPhase(FramePhase phase) override;

private:
    void DriveMainCamera();
    void ReleaseMainCamera();
    bool EnsureOffscreen(int width, int height);
    void DrawFrame(int width, int height);
    void ClearLetterboxBars();
    void CaptureScreenshots(long frame, int width, int height);

    Engine& engine_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<VirtualCamera*> virtualCameras_;
    Ref<VirtualCamera> lastLive_;  // the live one at the last render phase (for the trace)
    bool hadLive_ = false;         // one was live then (it may be gone now)
    Ref<Transform> driven_;        // the main camera while a virtual camera drives it
    glm::vec3 ownPosition_{0.0f};  // its local pose from before, given back when none is live
    glm::quat ownRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    struct OverlayEntry {
        RenderOverlay* overlay;
        int order;
    };
    std::vector<OverlayEntry> overlays_;
    struct ScreenshotRequest {
        long frame;
        std::string path;
    };
    std::vector<ScreenshotRequest> screenshots_;
    std::unordered_map<std::string, std::weak_ptr<Mesh>> meshFiles_;
    DrawList drawList_;
    FrameStats stats_;
    std::unique_ptr<OffscreenContext> offscreen_;
    std::unique_ptr<GlRenderer> gl_;
    bool offscreenFailed_ = false;
    bool windowContext_ = false;
    PixelRect windowPicture_;        // zero size: the picture fills the window
    int windowWidth_ = 0, windowHeight_ = 0;
    unsigned long virtualCameraOrder_ = 0;
    int written_ = 0;
    int failed_ = 0;
};

}  // namespace engine
