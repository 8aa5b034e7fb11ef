#pragma once
// RenderSystem: the engine's renderer (an engine module running on FramePhase::Render).
//
// Each render phase, in order:
//   1. virtual cameras: the highest-priority live one drives the main camera's transform
//      (this runs headless too, so game code sees the same camera pose in every mode); when no
//      virtual camera is live any more the main camera gets back the local pose it had before.
//      A change of live view writes a `camera` `live` trace line naming its object (the main
//      camera's own when the last virtual camera went)
//   2. renderers that moved since the last phase are noted (their bounds are renewed when a
//      frame is next drawn; nothing else is done for a renderer that stays still)
//   3. if frames are being drawn (a window context, a screenshot due this frame headless, or
//      render stats on): the draw list of the renderers the main camera can see (frustum
//      culling through RendererCulling), and when the light casts shadows, the list of casters
//      inside the light's volume (ShadowVolume) for the shadow pass
//   4. submit them to OpenGL: shadow map, clear to the camera's background, opaque queues,
//      blended queues
//   5. overlays (the UI canvas), in registration order within their order value
//   6. with render stats on, a `render` trace line once a second
//   7. screenshots due this frame are read back and written as PNG files
// The window shows the frame afterwards (Window::Present).
//
// Headless runs make no OpenGL context unless a screenshot is asked for; the context is then a
// surfaceless EGL one (software rendering works without a display) made on the first capture.

#include "engine/platform/Letterbox.h"
#include "engine/platform/Multisampling.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFileCache.h"
#include "engine/render/RendererCulling.h"
#include "engine/render/ShadowVolume.h"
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
    /// Samples a pixel the offscreen frames are drawn with: 0, 2 or 4, or kMsaaAutomatic (4 on a
    /// GPU, 0 on a software rasteriser). Read at each offscreen frame; a window's framebuffer
    /// has the samples its window asked for (WindowSettings::msaa).
    int msaa = kMsaaAutomatic;
    /// The samples a pixel of the frames being drawn, once a context is in use (else -1).
    int msaaInUse() const;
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
    /// Draws one frame now, `width` x `height`, into the window's context or else the offscreen
    /// one screenshots use (made on first call), and waits until the GPU has finished it. For
    /// measuring whole frames; false when there is no context and none can be made.
    [[nodiscard]] bool DrawFrameNow(int width, int height);
    /// Screenshots written so far and failed so far.
    int screenshotsWritten() const { return written_; }
    int screenshotsFailed() const { return failed_; }

    struct FrameStats {
        size_t drawCalls = 0;      // camera pass and shadow pass
        size_t instances = 0;      // instanced draws in the camera pass (mesh parts, particles, glyphs)
        size_t submitted = 0;      // renderers in the camera pass
        size_t culled = 0;         // live renderers left out of it
        size_t shadowCasters = 0;  // renderers in the shadow pass
        size_t triangles = 0;      // camera pass and shadow pass
        bool shadowMapDrawn = false;  // false: no shadows, or the last frame's map was kept
        size_t settledCasters = 0;    // of shadowCasters, those in the kept layer of settled ones
        bool settledLayerDrawn = false;  // that layer was drawn again (false: none, or kept)
    };
    /// Counts of the last frame drawn (or built with BuildDrawList / BuildShadowCasters).
    const FrameStats& lastFrame() const { return stats_; }

    /// Builds the draw list of the live renderers seen through `view` (step 3 alone, no GL).
    const DrawList& BuildDrawList(const struct RenderView& view);
    /// Builds the shadow pass's list for `view` lit by `light` (after BuildDrawList for the same
    /// view, whose scene bounds it uses); null when the light casts no shadows or nothing in view
    /// can be shadowed. `volume` receives the fitted light volume.
    const DrawList* BuildShadowCasters(const struct RenderView& view, const Light& light, ShadowVolume& volume);
    /// Off: every live renderer is drawn and casts shadows (the shadow map is fitted the same
    /// way), so images with and without culling can be compared, and their costs.
    bool cullingEnabled = true;
    /// On: a mesh small on screen is drawn by its coarser stand-in (Mesh::lods) in both passes.
    bool meshLods = true;
    /// On: a frame whose shadow casters, light and view are those of the last frame keeps the
    /// last shadow map (a still level costs no shadow pass). While some casters move and others
    /// are settled (in RendererCulling's tree), the settled ones' depth is kept in a layer of its
    /// own, drawn again only when they, the light or the fitted volume change; each frame the
    /// texels the last movers covered are copied back from it and the movers are drawn over it.
    /// Off: the whole map is drawn every frame.
    bool reuseShadowMaps = true;
    /// The culling, for tests and tools.
    const RendererCulling& culling() const { return culling_; }

    /// While on, every frame is drawn (headless: offscreen, as for screenshots) and finished on
    /// the GPU before the phase ends, and once a second (of unscaled time) a `render` trace line
    /// gives the last frame's counts and the mean milliseconds a drawn frame took to draw
    /// (culling, submission and the GPU's work, overlays included):
    /// {"drawCalls","submitted","culled","shadowCasters","triangles","ms","msaa"} (msaa: the
    /// samples a pixel the frames are drawn with).
    void SetStatsTrace(bool on) { statsTrace_ = on; }

    // ---- registries (called by the components) --------------------------------------------
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    void RendererBoundsChanged(Renderer& r) { culling_.BoundsChanged(r); }
    /// 0, 1, 2, ...: the order in which effects (particle emitters) wake in this run, which seeds
    /// their random streams the same way each run.
    uint32_t NextEffectSeed() { return effectsWoken_++; }
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddLight(Light& l);
    void RemoveLight(Light& l);
    void AddVirtualCamera(VirtualCamera& v);
    void RemoveVirtualCamera(VirtualCamera& v);
    /// Meshes loaded from files, by path, while someone holds them (see MeshFile::Load).
    MeshFileCache& meshFiles() { return meshFiles_; }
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
    void TraceStats();
    /// BuildShadowCasters; with `split`, the settled casters go to settledShadowList_ and
    /// settledCasters_ points at it when both it and the returned list cast shadows.
    const DrawList* CollectShadowCasters(const RenderView& view, const Light& light, ShadowVolume& volume, bool split);

    Engine& engine_;
    RendererCulling culling_;
    std::vector<Renderer*> visible_;  // scratch: renderers of the pass being built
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
    MeshFileCache meshFiles_;
    DrawList drawList_;
    DrawList shadowList_;
    DrawList settledShadowList_;
    const DrawList* settledCasters_ = nullptr;  // this frame's settled casters, drawn as a layer
    FrameStats stats_;
    uint32_t effectsWoken_ = 0;  // see NextEffectSeed
    bool statsTrace_ = false;
    int windowSamples_ = 0;  // the window's framebuffer's, read when its context is taken
    double statsSeconds_ = 0.0;      // unscaled time the next stats line covers so far
    long statsFrames_ = 0;           // frames drawn in it
    double statsDrawSeconds_ = 0.0;  // wall time spent drawing them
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
