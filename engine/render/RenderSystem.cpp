/*
 * Draws a frame for each render phase and keeps the lists of cameras, lights, virtual cameras and
 * overlays that decide what it shows. RunPhase first settles the main camera's pose, then either
 * stops (headless with nothing to draw) or lets DrawFrame build the draw lists and hand them to
 * gl_, with stats and screenshots last. gl_ works on the window's context or on the one offscreen_
 * owns, so it must be freed before that context. Within a frame BuildDrawList comes before
 * CollectShadowCasters: it renews the scene bounds and resets stats_, to which the shadow pass
 * then adds.
 */
#include "engine/render/RenderSystem.h"

#include "engine/platform/Gl.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {
// Keeps the order of the remaining items and ignores an item that isn't there. The Add methods
// call it before push_back, so adding twice leaves one entry, moved to the end; order matters
// because mainCamera and mainLight favour the front.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) { engine_.AddSystem(FramePhase::Render, *this); }

RenderSystem::~RenderSystem() {
    // Unregistering comes first, so no render phase can reach a half-destroyed system.
    engine_.RemoveSystem(*this);
    // GL objects go while their context is still current; the context goes last.
    gl_.reset();
    offscreen_.reset();
}

// ---- registries ----------------------------------------------------------------------------

void RenderSystem::AddOverlay(RenderOverlay& overlay, int order) {
    // Adding an overlay again changes its order instead of drawing it twice.
    RemoveOverlay(overlay);
    // upper_bound lands behind equal orders, which keeps registration order among them: with
    // orders 0, 0, 5 in the list, a new 0 goes in at index 2, before the 5.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, {&overlay, order});
}

void RenderSystem::RemoveOverlay(RenderOverlay& overlay) {
    std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.overlay == &overlay; });
}

void RenderSystem::AddRenderer(Renderer& r) { culling_.Add(r); }

void RenderSystem::RemoveRenderer(Renderer& r) { culling_.Remove(r); }

void RenderSystem::AddCamera(Camera& c) {
    EraseOne(cameras_, &c);
    cameras_.push_back(&c);
}
void RenderSystem::RemoveCamera(Camera& c) { EraseOne(cameras_, &c); }
void RenderSystem::AddLight(Light& l) {
    EraseOne(lights_, &l);
    lights_.push_back(&l);
}
void RenderSystem::RemoveLight(Light& l) { EraseOne(lights_, &l); }

void RenderSystem::AddVirtualCamera(VirtualCamera& v) {
    // A fresh, higher number on each add, so the virtual camera enabled last wins a tie in
    // priority.
    v.enableOrder_ = ++virtualCameraOrder_;
    EraseOne(virtualCameras_, &v);
    virtualCameras_.push_back(&v);
}
void RenderSystem::RemoveVirtualCamera(VirtualCamera& v) { EraseOne(virtualCameras_, &v); }

// The first camera tagged MainCamera wins; without one, the camera registered earliest stands in.
// Null when none is registered.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

Light* RenderSystem::mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

// Highest priority wins, then the highest enableOrder_. With (priority 10, order 1), (10, 3) and
// (5, 4), the second is live.
VirtualCamera* RenderSystem::liveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_)
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->enableOrder_ > best->enableOrder_))
            best = v;
    return best;
}

// ---- frame ---------------------------------------------------------------------------------

void RenderSystem::RequestScreenshot(long frame, std::string path) {
    // Requests are matched by exact frame number and stay in the list, so one for a frame whose
    // render phase has passed is not written.
    screenshots_.push_back({frame, std::move(path)});
}

bool RenderSystem::UseCurrentContext(std::string& error) {
    // Built in a local first, so a failed Init leaves gl_ and windowContext_ as they were.
    auto gl = std::make_unique<GlRenderer>();
    if (!gl->Init(error)) return false;
    gl_ = std::move(gl);
    windowContext_ = true;
    GLint samples = 0;
    // GL_SAMPLES describes the bound framebuffer, so the window's own (0) has to be bound before
    // the query.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    windowSamples_ = int(samples);
    return true;
}

int RenderSystem::msaaInUse() const {
    if (windowContext_) return windowSamples_;
    return offscreen_ ? offscreen_->samples() : -1;
}

void RenderSystem::SetWindowPicture(const PixelRect& picture, int windowWidth, int windowHeight) {
    windowPicture_ = picture;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

void RenderSystem::ClearLetterboxBars() {
    const PixelRect& p = windowPicture_;
    // Before SetWindowPicture is called all these values are zero, so there are no bars. A 1920 x
    // 1080 picture at y = 60 in a 1920 x 1200 window has them.
    const bool bars = p.x > 0 || p.y > 0 || p.width < windowWidth_ || p.height < windowHeight_;
    // Set even without bars, because an earlier picture may have left a different origin.
    gl_->SetOrigin(p.x, p.y);
    if (!bars) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth_, windowHeight_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// With windowContext_ off and offscreenFailed_ on, RunPhase still drives the cameras but stops
// before any GL call; a screenshot due after this counts as failed.
void RenderSystem::ReleaseContext() {
    gl_.reset();
    offscreen_.reset();
    windowContext_ = false;
    offscreenFailed_ = true;  // no new context either: the run is ending
}

void RenderSystem::DriveMainCamera() {
    VirtualCamera* live = liveVirtualCamera();
    Camera* cam = mainCamera();
    // A destroyed live camera reads as empty, so "one was live" is kept apart from which one.
    if (lastLive_.Get() != live || (!live && hadLive_)) {
        // A change of view (a camera switch, a level built with its own camera, or the last
        // virtual camera gone) is worth a trace line: tests see whose view the player gets.
        lastLive_ = live;
        hadLive_ = live != nullptr;
        const std::string name = live ? live->gameObject().name : cam ? cam->gameObject().name : std::string();
        engine_.trace().Record("camera", "live", {{"object", name}});
    }
    if (!live) {
        ReleaseMainCamera();
        return;
    }
    // The pose is brought up to date before it is copied below, so the main camera shows this
    // frame's view and not the last one's. This runs even when there is no main camera.
    live->UpdatePose(engine_.time().unscaledDeltaTime());
    // A virtual camera on the main camera's own object has already posed that transform, so there
    // is nothing to copy.
    if (!cam || &cam->gameObject() == &live->gameObject()) return;
    // The own pose is saved only when a different transform starts being driven. Saving it every
    // frame would store the pose the virtual camera wrote the frame before. If the main camera
    // changed, the former one gets its pose back first.
    if (driven_.Get() != &cam->transform()) {
        ReleaseMainCamera();
        driven_ = &cam->transform();
        ownPosition_ = cam->transform().localPosition();
        ownRotation_ = cam->transform().localRotation();
    }
    const Transform& t = live->transform();
    cam->transform().SetPositionAndRotation(t.position(), t.rotation());
}

void RenderSystem::ReleaseMainCamera() {
    // The camera goes back to its own local pose, so whatever carries it (a rig that glides
    // between views) frames the scene as if no virtual camera had ever driven it.
    if (Transform* t = driven_.Get()) {
        t->SetLocalPosition(ownPosition_);
        t->SetLocalRotation(ownRotation_);
    }
    // Emptied so that a repeated call does nothing and the next drive saves the pose afresh.
    driven_ = nullptr;
}

const DrawList& RenderSystem::BuildDrawList(const RenderView& view) {
    // RunPhase has taken the moves already, but DrawFrameNow and direct callers arrive without it.
    // Both steps must precede the query, or it would test old bounds.
    culling_.TakeMoves(engine_.world());
    culling_.Update();
    visible_.clear();
    if (cullingEnabled) culling_.Query(Frustum(view.projection * view.view), visible_);
    else culling_.All(visible_);
    drawList_.Begin(view.eye, view.forward);
    for (Renderer* r : visible_) r->Collect(drawList_, view);
    drawList_.Finish();
    // Starts the frame's counts from zero; the shadow pass adds its draw calls and triangles to
    // these.
    stats_ = FrameStats{};
    stats_.drawCalls = drawList_.drawCalls();
    stats_.instances = drawList_.instanceCount();
    stats_.submitted = visible_.size();
    stats_.culled = culling_.size() - visible_.size();
    stats_.triangles = drawList_.triangleCount(false);
    return drawList_;
}

const DrawList* RenderSystem::BuildShadowCasters(const RenderView& view, const Light& light, ShadowVolume& volume) {
    return CollectShadowCasters(view, light, volume, false);
}

// Returns the casters to draw, or null when there is no shadow to make. The result is one list, or
// two when settled and moving casters both exist: the moving ones are returned and settledCasters_
// points at the rest.
const DrawList* RenderSystem::CollectShadowCasters(const RenderView& view, const Light& light, ShadowVolume& volume,
                                                   bool split) {
    // Cleared ahead of the early returns, so they leave no layer from an earlier call.
    settledCasters_ = nullptr;
    volume = ShadowVolume{};
    if (!light.shadows || light.shadowStrength <= 0.0f || light.intensity <= 0.0f) return nullptr;
    volume = ShadowVolume::Fit(view, light.direction(), light.shadowDistance,
                               culling_.sceneBounds(), GlRenderer::kShadowSize);
    if (!volume.valid) return nullptr;
    visible_.clear();
    size_t inTree = 0;  // the first of visible_, which are settled
    // Query puts the settled renderers first and returns how many there are: with 40 of 50,
    // indices 0 to 39 go to the settled list and 40 to 49 to the moving one.
    if (cullingEnabled) inTree = culling_.Query(volume.casters, visible_);
    else culling_.All(visible_);
    // A count of zero sends everything to shadowList_, for callers that want a single list.
    if (!split) inTree = 0;
    shadowList_.Begin(view.eye, view.forward);
    settledShadowList_.Begin(view.eye, view.forward);
    for (size_t i = 0; i < visible_.size(); ++i) visible_[i]->Collect(i < inTree ? settledShadowList_ : shadowList_, view);
    stats_.settledCasters += inTree;
    shadowList_.Finish();
    settledShadowList_.Finish();
    stats_.shadowCasters = visible_.size();
    size_t moving = 0, settled = 0;
    // CastsShadow adds 0 or 1 per batch, so batches that cast nothing count neither as draw calls
    // nor as a reason to keep two layers.
    for (const DrawBatch* b : shadowList_.batches()) moving += DrawList::CastsShadow(*b);
    for (const DrawBatch* b : settledShadowList_.batches()) settled += DrawList::CastsShadow(*b);
    stats_.drawCalls += moving + settled;
    stats_.triangles += shadowList_.triangleCount(true) + settledShadowList_.triangleCount(true);
    if (settled == 0) return &shadowList_;
    // When nothing that casts moves, the settled casters are the whole map (kept as one).
    if (moving == 0) return &settledShadowList_;
    settledCasters_ = &settledShadowList_;
    return &shadowList_;
}

bool RenderSystem::EnsureOffscreen(int width, int height) {
    if (offscreen_) {
        offscreen_->Resize(width, height, msaa);
        return true;
    }
    // A failure is remembered, so later captures don't retry or log the error again.
    if (offscreenFailed_) return false;
    std::string error;
    // The context is declared before the renderer so that on failure the renderer is destroyed
    // first, while its context still exists. Open also has to succeed before Init is tried.
    auto ctx = std::make_unique<OffscreenContext>();
    auto gl = std::make_unique<GlRenderer>();
    if (!ctx->Open(width, height, msaa, error) || !gl->Init(error)) {
        Log::Error("Screenshots are off: " + error + ".");
        offscreenFailed_ = true;
        return false;
    }
    offscreen_ = std::move(ctx);
    gl_ = std::move(gl);
    return true;
}

void RenderSystem::DrawFrame(int width, int height) {
    Camera* cam = mainCamera();
    Light* light = mainLight();
    SceneLighting lighting;
    lighting.ambientSky = ambientSkyColor;
    lighting.ambientGround = ambientGroundColor;
    if (light) {
        lighting.lightDirection = light->direction();
        lighting.lightColor = glm::vec3(light->color) * light->intensity;
        lighting.wrap = light->wrap;
        lighting.shadowStrength = light->shadowStrength;
    } else {
        // A black light leaves only the ambient colours to shade the scene.
        lighting.lightColor = glm::vec3(0.0f);
    }
    const unsigned fbo = offscreen_ ? offscreen_->framebuffer() : 0;
    if (cam) {
        RenderView view = cam->MakeView();
        view.width = width;
        view.height = height;
        view.meshLods = meshLods;
        const DrawList& list = BuildDrawList(view);
        // Must run before Draw: it fills lighting.shadow and sets settledCasters_, both passed on
        // below. Splitting needs culling, since only Query tells settled casters from moving ones.
        const DrawList* casters =
            light ? CollectShadowCasters(view, *light, lighting.shadow, reuseShadowMaps && cullingEnabled) : nullptr;
        gl_->reuseShadowMap = reuseShadowMaps;
        gl_->Draw(list, casters, view, lighting, cam->backgroundColor, width, height, fbo, settledCasters_);
        stats_.shadowMapDrawn = gl_->shadowMapDrawn();
        stats_.settledLayerDrawn = gl_->settledLayerDrawn();
    } else {
        // Without a camera an empty list is drawn, which still clears the frame to clearColor, and
        // overlays appear as usual.
        drawList_.Begin({}, {0, 0, 1});
        drawList_.Finish();
        stats_ = FrameStats{};
        gl_->Draw(drawList_, nullptr, RenderView{}, lighting, clearColor, width, height, fbo);
    }
    for (size_t i = 0; i < overlays_.size(); ++i) {
        // Repeated for each overlay, because the one before may have left any GL state behind.
        gl_->PrepareOverlay(width, height);
        overlays_[i].overlay->DrawOverlay(width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

bool RenderSystem::DrawFrameNow(int width, int height) {
    if (!windowContext_ && !EnsureOffscreen(width, height)) return false;
    DrawFrame(width, height);
    glFinish();
    return true;
}

void RenderSystem::CaptureScreenshots(long frame, int width, int height) {
    for (const ScreenshotRequest& s : screenshots_) {
        if (s.frame != frame) continue;
        std::string error;
        // An offscreen frame starts at (0, 0); in a window the read starts at the picture's
        // corner, which leaves the letterbox bars out of the file.
        const bool written = offscreen_ ? WriteFramebufferPng(s.path, offscreen_->framebuffer(), width, height, 0, 0, error)
                                        : WriteFramebufferPng(s.path, 0, width, height, windowPicture_.x, windowPicture_.y, error);
        if (written) {
            ++written_;
            engine_.trace().Record("screenshot", s.path, {{"width", width}, {"height", height}});
        } else {
            ++failed_;
            Log::Error("Screenshot of frame " + std::to_string(frame) + " failed: " + error + ".");
        }
    }
}

void RenderSystem::TraceStats() {
    statsSeconds_ += engine_.time().unscaledDeltaTime();
    if (statsSeconds_ < 1.0 - 1e-4) return;  // frame times are floats: 60 of them may sum to 0.99999
    // The mean over the frames drawn since the last line: 0.24 s over 60 frames gives 4 ms. The
    // check avoids dividing by zero.
    const double ms = statsFrames_ ? statsDrawSeconds_ * 1000.0 / double(statsFrames_) : 0.0;
    engine_.trace().Record("render", "frame",
                           {{"drawCalls", stats_.drawCalls},
                            {"submitted", stats_.submitted},
                            {"culled", stats_.culled},
                            {"shadowCasters", stats_.shadowCasters},
                            {"triangles", stats_.triangles},
                            {"ms", std::round(ms * 1000.0) / 1000.0},
                            {"msaa", msaaInUse()}});
    // Restarts from zero rather than carrying the excess over: at 30 ms a frame the line comes
    // after 34 frames (1.02 s), and the extra 0.02 s is dropped.
    statsSeconds_ = 0.0;
    statsFrames_ = 0;
    statsDrawSeconds_ = 0.0;
}

void RenderSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    DriveMainCamera();
    // Moves are taken every frame, drawn or not, so the queue never grows.
    culling_.TakeMoves(engine_.world());
    const long frame = engine_.time().frameCount();
    const bool capture = std::any_of(screenshots_.begin(), screenshots_.end(),
                                     [frame](const ScreenshotRequest& s) { return s.frame == frame; });
    // At least one pixel each way, so a screen size of zero still gives a valid frame size.
    const int width = std::max(1, engine_.app().screenWidth);
    const int height = std::max(1, engine_.app().screenHeight);
    if (!windowContext_) {
        if (!capture && !statsTrace_) return;  // headless: nothing is drawn unless captured
        if (!EnsureOffscreen(width, height)) {
            // Several requests may name the same frame, and each counts as a failure.
            failed_ += int(std::count_if(screenshots_.begin(), screenshots_.end(),
                                         [frame](const ScreenshotRequest& s) { return s.frame == frame; }));
            return;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    if (windowContext_) ClearLetterboxBars();
    DrawFrame(width, height);
    if (statsTrace_) {
        // GL calls return before the GPU is done, so without this wait the time would cover little
        // more than submission. Capturing comes after the clock is read, which keeps PNG writing
        // out of the figure.
        glFinish();
        statsDrawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++statsFrames_;
    }
    if (statsTrace_) TraceStats();
    if (capture) CaptureScreenshots(frame, width, height);
}

}  // namespace engine
