// Materials (shared vs own), draw-list batching, headless runs without OpenGL, and offscreen
// screenshots of tiny scenes checked against colours computed from the scene.

#include "engine/platform/Gl.h"
#include "AllocationCounter.h"
#include "engine/platform/Multisampling.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include "support/Png.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace engine;

namespace {

// Builds small scenes in a headless engine and checks them at three levels: who shares a material,
// how renderers are grouped into batches, and which colours end up in a screenshot. RenderWorld
// owns the engine and adds cameras and renderers; Build returns a draw list without running a
// frame. Screenshot tests request a capture by frame number, step the engine to that frame, load
// the picture and find the pixel to check through the camera's own projection. The shadow tests
// play one list of steps with map reuse off and on and compare the pictures.
struct RenderWorld {
    Engine e;
    // Must stay declared after e: members are initialised in declaration order, and this reference
    // is fetched from the engine.
    RenderSystem& rs = e.Module<RenderSystem>();
    explicit RenderWorld(int w = 64, int h = 96) {
        e.app().screenWidth = w;
        e.app().screenHeight = h;
    }
    Camera& AddCamera(const glm::vec4& background = {0.2f, 0.4f, 0.6f, 1.0f}) {
        GameObject& o = GameObject::Create("Main Camera");
        // The tag marks this as the main camera, which Build then looks up through Camera::main().
        o.tag = "MainCamera";
        auto& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }
    MeshRenderer& Add(PrimitiveType type, MaterialPtr m, const glm::vec3& pos, const glm::vec3& scale = glm::vec3(1)) {
        GameObject& o = GameObject::Create(PrimitiveMesh::Name(type));
        o.transform().SetPosition(pos);
        o.transform().SetLocalScale(scale);
        // Renderers of one primitive type take the same mesh from PrimitiveMesh::Get, which lets
        // the draw list put them into one batch.
        return o.AddComponent<MeshRenderer>(PrimitiveMesh::Get(type), std::move(m));
    }
    const DrawList& Build() {
        Camera* cam = Camera::main();
        // Without a main camera the list is built for a default view, so a null camera is not
        // dereferenced.
        return rs.BuildDrawList(cam ? cam->MakeView() : RenderView{});
    }
};

/// The colours of each batch's instances, batch by batch.
std::vector<std::vector<glm::vec4>> Colors(const DrawList& list) {
    std::vector<std::vector<glm::vec4>> out;
    for (const DrawBatch* b : list.batches()) {
        // The reference is used up before the next emplace_back, which may reallocate the outer
        // vector and invalidate it.
        auto& v = out.emplace_back();
        for (const InstanceData& i : b->instances) v.push_back(i.color);
    }
    return out;
}

}  // namespace

TEST(Material, OwnInstanceOnFirstWriteSharedChangesReachEveryUser) {
    RenderWorld w;
    w.AddCamera();
    MaterialPtr shared = Material::Create("Bubble", {0, 0, 1, 1});
    MeshRenderer& a = w.Add(PrimitiveType::Sphere, shared, {0, 0, 5});
    MeshRenderer& b = w.Add(PrimitiveType::Sphere, shared, {1, 0, 5});

    // Keeps the address of the instance: the checks below compare it with the shared material and
    // with what a second call returns.
    Material& own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&a.material(), &own) << "later calls return the same instance";
    EXPECT_EQ(own.name, "Bubble (Instance)");
    own.color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(0, 0, 1, 1)) << "an instance change touches no other renderer";
    EXPECT_EQ(b.sharedMaterial(), shared);

    // Changed after a has made its copy, so the two checks that follow separate the renderer that
    // still shares from the one that no longer does.
    shared->color = {0, 1, 0, 1};
    shared->renderQueue = 2001;
    EXPECT_EQ(b.sharedMaterial()->renderQueue, 2001) << "a shared change reaches every user";
    EXPECT_EQ(a.material().color, glm::vec4(1, 0, 0, 1)) << "but not a renderer with its own copy";

    // A copy of a renderer that owns an instance makes its own on first write.
    GameObject& copy = Instantiate(a.gameObject());
    auto* c = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->hasOwnMaterial());
    // Yellow goes to the copy's new instance; a staying red shows that the two renderers did not
    // end up with one instance between them.
    c->material().color = {1, 1, 0, 1};
    EXPECT_EQ(a.material().color, glm::vec4(1, 0, 0, 1));

    // Setting a shared material drops the instance.
    a.SetSharedMaterial(shared);
    EXPECT_FALSE(a.hasOwnMaterial());
    EXPECT_EQ(a.sharedMaterial(), shared);
}

TEST(DrawList, GroupsByMeshShaderQueueAndBlendingWithPerInstanceColours) {
    // A case varies one property and holds the rest equal, so a wrong count points at the property
    // that was ignored or wrongly split on. The blended case changes alpha along with the flag.
    struct Case {
        const char* name;
        std::vector<std::tuple<PrimitiveType, ShaderKind, int, bool, glm::vec4>> renderers;
        size_t drawCalls;
    } cases[] = {
        {"colours differ, shader the same: one batch",
         {{PrimitiveType::Dome, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}},
          {PrimitiveType::Dome, ShaderKind::Lit, 2000, false, {0, 1, 0, 1}},
          {PrimitiveType::Dome, ShaderKind::Lit, 2000, false, {0, 0, 1, 1}}},
         1},
        {"two meshes", {{PrimitiveType::Dome, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}},
                        {PrimitiveType::Cube, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}}}, 2},
        {"lit and unlit", {{PrimitiveType::Cube, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}},
                           {PrimitiveType::Cube, ShaderKind::Unlit, 2000, false, {1, 0, 0, 1}}}, 2},
        {"queues split", {{PrimitiveType::Cube, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}},
                          {PrimitiveType::Cube, ShaderKind::Lit, 2001, false, {1, 0, 0, 1}}}, 2},
        {"blended apart from opaque", {{PrimitiveType::Cube, ShaderKind::Lit, 2000, false, {1, 0, 0, 1}},
                                       {PrimitiveType::Cube, ShaderKind::Lit, 2000, true, {1, 0, 0, 0.5f}}}, 2},
    };
    for (const Case& c : cases) {
        RenderWorld w;
        w.AddCamera();
        for (auto& [type, shader, queue, transparent, color] : c.renderers) {
            // A separate material per renderer, even where the settings match: the first case
            // expects one draw call from three materials, so batches must form by properties and
            // not by material identity.
            MaterialPtr m = Material::Create("m", color, shader);
            m->renderQueue = queue;
            m->transparent = transparent;
            w.Add(type, m, {0, 0, 5});
        }
        const DrawList& list = w.Build();
        EXPECT_EQ(list.drawCalls(), c.drawCalls) << c.name;
        EXPECT_EQ(list.instanceCount(), c.renderers.size()) << c.name;
    }
}

TEST(DrawList, TenThousandRenderersOfFourMaterialsAreAFewDrawCalls) {
    RenderWorld w;
    Camera& cam = w.AddCamera();
    // The grid covers 0 to 99 in x and z, so 49.5 is its centre, and the pitch of 90 degrees
    // points the camera straight down. A view that missed part of the grid could lower the
    // instance count through culling.
    cam.transform().SetPosition({49.5f, 150.0f, 49.5f});  // high above the grid, seeing all of it
    cam.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    MaterialPtr mats[4];
    for (int i = 0; i < 4; ++i) mats[i] = Material::Create("m" + std::to_string(i), {i * 0.25f, 0.5f, 1, 1});
    // Material 3 falls on i % 4 == 3, which is odd and so a dome. That splits the domes into 2500
    // lit and 2500 unlit beside the 5000 lit cubes.
    mats[3]->shader = ShaderKind::Unlit;
    MeshRenderer* popped = nullptr;
    for (int i = 0; i < 10000; ++i) {
        // The grid is filled row by row: i = 4 lands at (4, 0, 0), and i = 250 at (50, 0, 2).
        auto& r = w.Add(i % 2 ? PrimitiveType::Dome : PrimitiveType::Cube, mats[i % 4], {i % 100, 0, i / 100});
        if (i == 4) popped = &r;
    }
    // Renderer 4 is a cube using mats[0]. Its instance keeps that material's shader and queue and
    // changes the colour alone, so it stays in the lit cubes' batch and adds no draw call.
    popped->material().color = {0.9f, 0.1f, 0.1f, 1};  // one bubble popped: its own instance
    const DrawList& list = w.Build();
    EXPECT_EQ(list.instanceCount(), 10000u);
    // mats 0 and 2 on cubes, 1 and 3 on bubbles; mat 3 is unlit: cube-lit, bubble-lit, bubble-unlit.
    EXPECT_EQ(list.drawCalls(), 3u);
    // Adds one per exact match. Exact float comparison works because the instance colour is
    // expected to be the material's colour, carried over without arithmetic.
    size_t red = 0;
    for (const auto& batch : Colors(list))
        for (const glm::vec4& col : batch) red += col == glm::vec4(0.9f, 0.1f, 0.1f, 1);
    EXPECT_EQ(red, 1u) << "the popped bubble's own colour travels with its instance only";
}

TEST(DrawList, ClosedOpaquePartsDrawFrontFacesOnlyWithMirroredDrawsApart) {
    RenderWorld w;
    w.AddCamera();
    MaterialPtr solid = Material::Create("solid", {1, 1, 1, 1});
    MaterialPtr glass = Material::Create("glass", {1, 1, 1, 0.5f});
    glass->transparent = true;
    w.Add(PrimitiveType::Cube, solid, {-1.5f, 0, 10});
    // What counts is the sign of the product of the scales: (-1)(-1)(1) = 1 leaves the winding as
    // it was, while (1)(-1)(1) = -1 in the next line reverses it.
    w.Add(PrimitiveType::Cube, solid, {-0.9f, 0, 10}, {-1, -1, 1});  // two flips: not a mirror
    w.Add(PrimitiveType::Cube, solid, {-0.3f, 0, 10}, {1, -1, 1});   // a mirror
    w.Add(PrimitiveType::Cube, glass, {0.3f, 0, 10}, {1, -1, 1});    // blended: both faces, mirror or not
    w.Add(PrimitiveType::Cube, glass, {0.9f, 0, 10});
    w.Add(PrimitiveType::Quad, solid, {1.5f, 0, 10});  // a card: both faces
    std::map<std::pair<uint64_t, DrawnFaces>, size_t> got;
    // Summing instances by mesh and face mode makes the check independent of batch order and of
    // how many batches share a key.
    for (const DrawBatch* b : w.Build().batches()) got[{b->meshId, b->faces}] += b->instances.size();
    const uint64_t cube = PrimitiveMesh::Get(PrimitiveType::Cube)->id(), quad = PrimitiveMesh::Get(PrimitiveType::Quad)->id();
    const std::map<std::pair<uint64_t, DrawnFaces>, size_t> want = {
        {{cube, DrawnFaces::Front}, 2}, {{cube, DrawnFaces::FrontMirrored}, 1},
        {{cube, DrawnFaces::Both}, 2}, {{quad, DrawnFaces::Both}, 1}};
    EXPECT_EQ(got, want);
}

TEST(DrawList, SkipsDisabledAndInactiveAndSortsBlendedBackToFront) {
    RenderWorld w;
    w.AddCamera();  // at the origin looking along +z
    MaterialPtr glass = Material::Create("glass", {1, 1, 1, 0.5f});
    // Blending is asked for through the queue here, not through the transparent flag used in the
    // other tests.
    glass->renderQueue = Material::kTransparentQueue;
    MeshRenderer& nearest = w.Add(PrimitiveType::Quad, glass, {0, 0, 2});
    // The colour serves as a label for the distance: red is at 2, blue at 9, green at 5. The
    // instance inherits the transparent queue from glass.
    nearest.material().color = {1, 0, 0, 0.5f};
    MeshRenderer& farthest = w.Add(PrimitiveType::Quad, glass, {0, 0, 9});
    farthest.material().color = {0, 0, 1, 0.5f};
    // Added last although it lies between the other two, so neither insertion order nor its
    // reverse would pass as back to front.
    MeshRenderer& middle = w.Add(PrimitiveType::Quad, glass, {0, 0, 5});
    middle.material().color = {0, 1, 0, 0.5f};
    MeshRenderer& off = w.Add(PrimitiveType::Quad, glass, {0, 0, 6});
    off.SetEnabled(false);
    MeshRenderer& hidden = w.Add(PrimitiveType::Quad, glass, {0, 0, 7});
    hidden.gameObject().SetActive(false);
    w.Add(PrimitiveType::Cube, Material::Create("solid"), {0, 0, 20});

    auto colors = Colors(w.Build());
    // One batch for the opaque cube and one for the three quads, which may share a batch because
    // they stay in sorted order inside it.
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].size(), 1u) << "opaque first";
    ASSERT_EQ(colors[1].size(), 3u) << "the disabled and the inactive renderer are not drawn";
    EXPECT_EQ(colors[1][0], glm::vec4(0, 0, 1, 0.5f)) << "farthest first";
    EXPECT_EQ(colors[1][1], glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(colors[1][2], glm::vec4(1, 0, 0, 0.5f));

    hidden.gameObject().SetActive(true);
    // Three quads, the reactivated one and the cube make five; the renderer switched off with
    // SetEnabled stays out.
    EXPECT_EQ(w.Build().instanceCount(), 5u) << "reactivated renderers draw again";
}

TEST(RenderSystem, HeadlessFramesWithoutAScreenshotMakeNoContext) {
    RenderWorld w;
    w.AddCamera();
    w.Add(PrimitiveType::Cube, Material::Create("m"), {0, 0, 5});
    for (int i = 0; i < 3; ++i) w.e.StepHeadless();
    EXPECT_FALSE(w.rs.hasContext());
    EXPECT_EQ(w.rs.lastFrame().drawCalls, 0u) << "nothing was even collected";
}

// ---- screenshots (software OpenGL through a surfaceless context) ---------------------------

namespace {

struct Image : Png {
    /// Pixel at (x, y) with y counted from the bottom, as screen points are.
    glm::ivec4 At(float x, float y) const {
        // PNG rows run from the top down, so y is turned over: in a picture 160 high, y = 3 reads
        // row 156 and y = 150 reads row 9. The point must lie inside the picture, as nothing
        // clamps it.
        int ix = int(x), iy = h - 1 - int(y);
        const uint8_t* p = &rgba[(size_t(iy) * size_t(w) + size_t(ix)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Image Load(const std::string& path) { return {Png::Read(path)}; }

// Rounds to the nearest byte instead of cutting off: 0.2 becomes 51, and 0.5, which is 127.5,
// becomes 128.
glm::ivec4 Bytes(const glm::vec4& c) { return glm::ivec4(glm::round(c * 255.0f)); }

// The tolerance of 2 steps out of 255 leaves room for rounding in blending and in the conversion
// to bytes.
void ExpectColor(const glm::ivec4& got, const glm::ivec4& want, const char* where, int tol = 2) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << where << " channel " << i << " got (" << got.r << "," << got.g << ","
                                         << got.b << "," << got.a << ")";
}

/// Fills a rectangle of the frame with a colour, the way a UI canvas draws over the scene.
struct RectOverlay : RenderOverlay {
    // Left, bottom, width and height in pixels, the order glScissor takes, with the origin at the
    // bottom left as in Image::At.
    glm::ivec4 rect;
    glm::vec4 color;
    int calls = 0;
    void DrawOverlay(int, int) override {
        ++calls;
        // glClear ignores the viewport but obeys the scissor box, so this confines the fill to the
        // rectangle. The test is switched off again afterwards, or later clears and draws would be
        // clipped to it too.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

/// Runs one frame per step, each after the step's change to `scene`, and keeps every frame's
/// counters and picture (`width` pixels wide, or the step fails).
template <class Scene, class Step>
void PlaySteps(RenderWorld& w, const TempDir& dir, const std::vector<Step>& steps, Scene& scene, int width,
               std::vector<RenderSystem::FrameStats>& stats, std::vector<Image>& images) {
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(scene);
        const std::string path = dir / ("f" + std::to_string(i) + ".png");
        // Frames are counted from 1, so step 0 is captured in frame 1. This holds only for a world
        // that has not been stepped before.
        w.rs.RequestScreenshot(long(i) + 1, path);
        w.e.StepHeadless();
        // Stores a copy of the counters, as the next frame replaces them.
        stats.push_back(w.rs.lastFrame());
        images.push_back(Load(path));
        // A fatal assertion leaves just this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. It also keeps a capture that could not be read
        // from being compared.
        ASSERT_EQ(images.back().w, width) << steps[i].name;
    }
}

}  // namespace

TEST(Screenshot, TinySceneMatchesColoursComputedFromTheScene) {
    // Without multisampling and with four samples a pixel: inside a shape the colour is the same.
    for (int msaa : {0, 4}) {
        SCOPED_TRACE("msaa " + std::to_string(msaa));
        TempDir dir;
        RenderWorld w(90, 160);
        w.rs.msaa = msaa;
        const glm::vec4 background{0.2f, 0.4f, 0.6f, 1.0f};
        Camera& cam = w.AddCamera(background);
        // An unlit quad in the middle, a farther one partly behind it, and a blended one at the side.
        const glm::vec4 front{0.9f, 0.5f, 0.1f, 1.0f}, back{0.1f, 0.8f, 0.3f, 1.0f}, glass{1.0f, 1.0f, 1.0f, 0.5f};
        w.Add(PrimitiveType::Quad, Material::Create("front", front, ShaderKind::Unlit), {0, 0, 5}, {1.0f, 1.0f, 1});
        w.Add(PrimitiveType::Quad, Material::Create("back", back, ShaderKind::Unlit), {0.5f, 0.5f, 8}, {2.0f, 2.0f, 1});
        MaterialPtr blend = Material::Create("glass", glass, ShaderKind::Unlit);
        blend->transparent = true;
        w.Add(PrimitiveType::Quad, blend, {-1.2f, -2.5f, 6}, {0.8f, 0.8f, 1});
        RectOverlay overlay;
        overlay.rect = {0, 0, 10, 10};
        overlay.color = {1, 1, 0, 1};
        w.rs.AddOverlay(overlay);

        // Asking for frame 2 leaves frame 1 without a capture, which lets the test see that the
        // context is made when first needed.
        w.rs.RequestScreenshot(2, dir / "shot.png");
        w.e.StepHeadless();
        EXPECT_FALSE(w.rs.hasContext()) << "frame 1 is not captured: no context yet";
        w.e.StepHeadless();
        ASSERT_EQ(w.rs.screenshotsWritten(), 1) << "is Mesa's EGL (libegl-mesa0) installed?";
        EXPECT_EQ(overlay.calls, 1) << "overlays run only in drawn frames";
        // The overlay was registered by reference and is destroyed before w, being declared after
        // it, so it is taken out while both exist.
        w.rs.RemoveOverlay(overlay);

        Image img = Load(dir / "shot.png");
        ASSERT_EQ(img.w, 90);
        ASSERT_EQ(img.h, 160);
        // Uses the camera's own projection to find the pixels, so the test needs no numbers for
        // field of view or aspect ratio.
        auto at = [&](glm::vec3 world) { return cam.WorldToScreenPoint(world); };
        glm::vec3 c = at({0, 0, 5});
        ExpectColor(img.At(c.x, c.y), Bytes(front), "centre: the front quad");
        // Seen from the origin, 1.3 / 8 = 0.1625 lies beyond the front quad's edge at 0.5 / 5 =
        // 0.1 and within the back quad's edge at 1.5 / 8 = 0.1875.
        glm::vec3 b = at({1.3f, 1.3f, 8});  // inside the back quad, outside the front one
        ExpectColor(img.At(b.x, b.y), Bytes(back), "the back quad where nothing covers it");
        glm::vec3 g = at({-1.2f, -2.5f, 6});
        // Half white over the background: 1.0 * 0.5 + (0.2, 0.4, 0.6) * 0.5 = (0.6, 0.7, 0.8). The
        // target's alpha is expected to stay 1 in spite of the blending.
        const glm::vec3 mixed = glm::vec3(glass) * glass.a + glm::vec3(background) * (1.0f - glass.a);
        ExpectColor(img.At(g.x, g.y), Bytes(glm::vec4(mixed, 1.0f)), "the blended quad over the background (frames are opaque)");
        ExpectColor(img.At(80, 150), Bytes(background), "top-right corner: background");
        ExpectColor(img.At(3, 3), Bytes(overlay.color), "the overlay is drawn over the scene");
        EXPECT_EQ(w.rs.msaaInUse(), msaa);
    }
}

TEST(Screenshot, AutomaticMultisamplingIsOffOnASoftwareRasteriserAndAChoiceTakesEffectAtTheNextFrame) {
    RenderWorld w(32, 32);
    w.AddCamera();
    // Minus one stands for not known yet, which keeps it apart from 0, meaning no multisampling.
    EXPECT_EQ(w.rs.msaaInUse(), -1) << "no context yet";
    // Draws at once without a screenshot request or an engine step. msaa has not been set, so this
    // is the automatic choice.
    ASSERT_TRUE(w.rs.DrawFrameNow(32, 32)) << "is Mesa's EGL (libegl-mesa0) installed?";
    // A software rasteriser pays for every sample with its frame time; a GPU draws 4.
    EXPECT_EQ(w.rs.msaaInUse(), IsSoftwareRasteriser() ? 0 : 4);
    // Each value differs from the one in use before it, whether the automatic choice was 0 or 4,
    // so a setting that was not picked up would show. Ending on 0 also covers switching
    // multisampling off again.
    for (int msaa : {2, 4, 0}) {
        w.rs.msaa = msaa;
        ASSERT_TRUE(w.rs.DrawFrameNow(32, 32));
        EXPECT_EQ(w.rs.msaaInUse(), msaa);
    }
}

TEST(Screenshot, DrawnFramesAllocateNothingOnceWarmWhileACasterMovesOverSettledOnes) {
    // The automatic sample count is asked for at every offscreen frame, and the shadow map is
    // drawn over the settled layer each frame: neither may allocate in the steady state.
    RenderWorld w(64, 64);
    Camera& cam = w.AddCamera();
    cam.transform().SetPosition({0, 6, -6});
    cam.transform().LookAt({0, 0, 0});
    MaterialPtr grey = Material::Create("grey", {0.7f, 0.7f, 0.7f, 1});
    // The floor is 0.2 thick and centred at -0.1, so its top lies at y = 0 below the boxes.
    w.Add(PrimitiveType::Cube, grey, {0, -0.1f, 0}, {6, 0.2f, 6});
    for (int i = 0; i < 36; ++i)  // enough to settle into the culling tree
        w.Add(PrimitiveType::Cube, grey, {0.8f * float(i % 6) - 2.0f, 0.3f, 0.8f * float(i / 6) - 2.0f}, glm::vec3(0.3f));
    Transform& mover = w.Add(PrimitiveType::Sphere, grey, {0, 1, 0}, glm::vec3(0.5f)).transform();
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    // Both calls are needed: a headless step with no screenshot due updates the engine but draws
    // nothing, and DrawFrameNow then draws the result. The mover's x runs from -0.5 to 0.4 and
    // repeats every ten frames.
    auto frame = [&](int i) {
        mover.SetPosition({0.1f * float(i % 10) - 0.5f, 1, 0});
        w.e.StepHeadless();
        return w.rs.DrawFrameNow(64, 64);
    };
    // Forty frames are four full rounds of the mover's path, so the counted frames below visit
    // positions whose buffers have already grown.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(frame(i));  // the boxes settle, lists and buffers grow
    // Guards the meaning of the result: zero allocations would prove little if no shadow map were
    // drawn or no caster had settled.
    ASSERT_TRUE(w.rs.lastFrame().shadowMapDrawn && w.rs.lastFrame().settledCasters > 0) << "the layered path is taken";
    // Counting starts after the warm-up and the checks on it, so one-time growth is left out.
    AllocationCounter counter;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(frame(i));
    EXPECT_EQ(counter.Stop(), 0u);
}

TEST(Screenshot, LitSurfacesFacingTheLightAreBrighterAndMissingFilesAreReported) {
    TempDir dir;
    RenderWorld w(64, 64);
    Camera& cam = w.AddCamera({0, 0, 0, 1});
    MaterialPtr grey = Material::Create("grey", {0.6f, 0.6f, 0.6f, 1});
    // Two quads facing the camera (normal -z); the light shines along +z onto one of them only
    // in the second capture.
    w.Add(PrimitiveType::Quad, grey, {0, 0, 3});
    GameObject& sun = GameObject::Create("Sun");
    Light& light = sun.AddComponent<Light>();
    light.wrap = 0;
    sun.transform().SetEulerAngles({0, 180, 0});  // shining along -z: from behind the quad
    // All three requests are queued up front, two of them for frame 2. The one into a missing
    // folder must be counted as failed without costing the other its file, hence two written and
    // one failed.
    w.rs.RequestScreenshot(1, dir / "dark.png");
    w.rs.RequestScreenshot(2, dir / "lit.png");
    w.rs.RequestScreenshot(2, dir / "no-such-folder/lit.png");
    w.e.StepHeadless();
    sun.transform().SetEulerAngles({0, 0, 0});  // shining along +z onto the quad's face
    w.e.StepHeadless();
    EXPECT_EQ(w.rs.screenshotsWritten(), 2);
    EXPECT_EQ(w.rs.screenshotsFailed(), 1);
    glm::vec3 c = cam.WorldToScreenPoint({0, 0, 3});
    glm::ivec4 dark = Load(dir / "dark.png").At(c.x, c.y), lit = Load(dir / "lit.png").At(c.x, c.y);
    // A margin of 40 out of 255 keeps a rounding difference from passing as lighting.
    EXPECT_GT(lit.r, dark.r + 40) << "the lit face is clearly brighter";
    EXPECT_GT(dark.r, 10) << "ambient light still shows the unlit face";
}

TEST(DrawList, CachedWorldMatricesMatchTheTransformChain) {
    RenderWorld w;
    DrawList list;
    // A list of its own, outside the render system, so WorldMatrix can be tested without
    // collecting or drawing anything.
    list.Begin({}, {0, 0, 1});
    // A chain deep enough that ancestors share cache slots with each other and with siblings.
    std::vector<Transform*> chain{&GameObject::Create("root").transform()};
    for (int i = 1; i < 12; ++i) {
        Transform& t = GameObject::Create("n", chain.back()).transform();
        t.SetLocalPosition({float(i), 0.5f * float(i), -1.0f});
        t.SetLocalEulerAngles({10.0f * float(i), 25.0f, -5.0f * float(i)});
        // Uneven scales under rotated parents produce shear, which a position, rotation and scale
        // put together separately could not reproduce. At i = 4 and i = 8 the negative z scale
        // adds a mirror to the chain.
        t.SetLocalScale({1.0f + 0.1f * float(i % 3), 0.9f, i % 4 == 0 ? -1.0f : 1.0f});
        chain.push_back(&t);
        // The siblings are not queried; they put about thirty other transforms between one link of
        // the chain and the next.
        for (int s = 0; s < 30; ++s) GameObject::Create("sibling", chain[size_t(i - 1)]);
    }
    for (int pass = 0; pass < 2; ++pass)  // the second pass reads the cache
        for (Transform* t : chain) {
            // Compared with the transform's own result within 1e-3, since products over twelve
            // levels may round differently.
            glm::mat4 got = list.WorldMatrix(*t), want = t->localToWorldMatrix();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) ASSERT_NEAR(got[c][r], want[c][r], 1e-3f) << "pass " << pass;
        }
}

TEST(Screenshot, OpaqueObjectsCastSoftShadowsFromTheLight) {
    struct Case {
        bool shadows;
        // Two ways to have no shadow are tried beside the normal case: the switch off, and the
        // switch on with strength zero.
        float strength;
    } cases[] = {{true, 0.55f}, {false, 0.55f}, {true, 0.0f}};
    for (const Case& c : cases) {
        TempDir dir;
        RenderWorld w(120, 120);
        Camera& cam = w.AddCamera({0.5f, 0.7f, 0.9f, 1});
        cam.transform().SetPosition({0, 5, -5});
        cam.transform().LookAt({0, 0, 0});
        w.Add(PrimitiveType::Plane, Material::Create("ground", {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
        // The unit cube hangs from y = 1 to y = 2, leaving a gap above the ground through which
        // the camera can see the shaded spot.
        w.Add(PrimitiveType::Cube, Material::Create("box", {0.9f, 0.3f, 0.3f, 1}), {0, 1.5f, 0});
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({90, 0, 0});  // straight down: the box's shadow falls at the origin
        Light& light = sun.AddComponent<Light>();
        light.shadows = c.shadows;
        light.shadowStrength = c.strength;
        w.rs.RequestScreenshot(1, dir / "s.png");
        w.e.StepHeadless();
        Image img = Load(dir / "s.png");
        ASSERT_EQ(img.w, 120);
        // The sight line from (0, 5, -5) to the origin is at z = -1 when it comes down to y = 1,
        // outside the box's half width of 0.5, so the ground below is visible. The second point,
        // at x = 2.5, is well clear of the shadow.
        glm::vec3 under = cam.WorldToScreenPoint({0, 0, 0}), open = cam.WorldToScreenPoint({2.5f, 0, 0});
        const int shaded = img.At(under.x, under.y).r, lit = img.At(open.x, open.y).r;
        if (c.shadows && c.strength > 0) {
            EXPECT_LT(shaded, lit - 40) << "the ground under the box is in its shadow";
            EXPECT_GT(shaded, 40) << "soft: ambient light remains in the shadow";
        } else {
            EXPECT_NEAR(shaded, lit, 3) << "no shadow when switched off (" << c.shadows << ", " << c.strength << ")";
        }
    }
}

TEST(Screenshot, ClosedShapesStillHideWhatIsInsideThemSeenFromAnySideMirroredOrNot) {
    // Back faces of closed shapes are skipped: were a shape's winding wrong (or a mirror's not
    // turned over), its near faces would go and the red ball inside would show.
    struct Case {
        const char* name;
        PrimitiveType type;
        // eye is the camera's position and inside is where the ball sits and where the camera
        // looks. For the dome turned over in y, the ball moves from 0.2 to -0.2 to stay within the
        // shell.
        glm::vec3 scale, eye, inside;
    } cases[] = {
        {"cube", PrimitiveType::Cube, {1, 1, 1}, {0, 1, -5}, {0, 0, 0}},
        {"cube mirrored in x", PrimitiveType::Cube, {-1, 1, 1}, {0, 1, -5}, {0, 0, 0}},
        {"cube mirrored in y, from below", PrimitiveType::Cube, {1, -1, 1}, {0, -3, -4}, {0, 0, 0}},
        {"cylinder's top cap", PrimitiveType::Cylinder, {1, 1, 1}, {0, 5, -1}, {0, 0, 0}},
        {"cylinder's bottom cap", PrimitiveType::Cylinder, {1, 1, 1}, {0, -5, -1}, {0, 0, 0}},
        {"bubble's dome", PrimitiveType::Dome, {1, 1, 1}, {0, 5, -1}, {0, 0.2f, 0}},
        {"bubble's base", PrimitiveType::Dome, {1, 1, 1}, {0, -5, -1}, {0, 0.2f, 0}},
        {"popped bubble's base (flipped upside down)", PrimitiveType::Dome, {1, -1, 1}, {0, 5, -1}, {0, -0.2f, 0}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RenderWorld w(48, 48);
        Camera& cam = w.AddCamera({0, 0, 0, 1});
        cam.transform().SetPosition(c.eye);
        cam.transform().LookAt(c.inside);
        w.Add(c.type, Material::Create("shell", {0.5f, 0.5f, 0.5f, 1}, ShaderKind::Unlit), {0, 0, 0}, c.scale);
        // Unlit pure red, so a ball showing through would read near (255, 0, 0), far from the
        // shell's grey.
        w.Add(PrimitiveType::Sphere, Material::Create("ball", {1, 0, 0, 1}, ShaderKind::Unlit), c.inside, glm::vec3(0.3f));
        w.rs.RequestScreenshot(1, dir / "s.png");
        w.e.StepHeadless();
        Image img = Load(dir / "s.png");
        ASSERT_EQ(img.w, 48) << c.name;
        const glm::vec3 p = cam.WorldToScreenPoint(c.inside);
        // The shell is unlit too, so 0.5 arrives as 128 in the red, green and blue channels
        // whichever face is seen, with no light to allow for.
        ExpectColor(img.At(p.x, p.y), {128, 128, 128, 255}, c.name);
    }
}

TEST(Screenshot, StandInsOfSmallRoundShapesLookLikeTheShapesAndCostFewerTriangles) {
    // A field of small lit balls, bubbles, capsules and cylinders, far enough off for every one
    // to be drawn by a stand-in, at a size where each is some ten pixels across: the picture may
    // move by a pixel at outlines and highlights, no more. A stand-in wound inside out,
    // misplaced or mis-scaled would open holes or shift whole shapes.
    constexpr int kSize = 1024;
    TempDir dir;
    RenderWorld w(kSize, kSize);
    Camera& cam = w.AddCamera({0.5f, 0.7f, 0.9f, 1.0f});
    // The camera stands about 110 units from the origin (80 up and 76 back), and the field reaches
    // out beyond that.
    cam.farClipPlane = 300.0f;
    cam.transform().SetPosition({0, 80, -76});
    cam.transform().LookAt({0, 0, 0});
    w.Add(PrimitiveType::Plane, Material::Create("ground", {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0}, {6, 1, 6});
    const PrimitiveType shapes[] = {PrimitiveType::Sphere, PrimitiveType::Dome, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    MaterialPtr paint = Material::Create("paint", {0.9f, 0.3f, 0.5f, 1});
    // Twenty by twenty shapes, 2.5 apart, run from -23.75 to 23.75 and are centred on the origin.
    // Taking i % 4 gives a hundred of each shape.
    for (int i = 0; i < 400; ++i)
        w.Add(shapes[i % 4], paint, {float(i % 20) * 2.5f - 23.75f, 1.2f, float(i / 20) * 2.5f - 23.75f}, glm::vec3(1.2f));
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    std::vector<Image> images;
    std::vector<size_t> triangles;
    for (const bool lods : {false, true}) {
        w.rs.meshLods = lods;
        const std::string path = dir / (lods ? "lods.png" : "full.png");
        w.rs.RequestScreenshot(long(images.size()) + 1, path);
        w.e.StepHeadless();
        triangles.push_back(w.rs.lastFrame().triangles);
        images.push_back(Load(path));
        ASSERT_EQ(images.back().w, kSize);
    }
    // The total must fall to less than half.
    EXPECT_LT(triangles[1] * 2, triangles[0]) << "stand-ins drawn, in both passes";
    int painted = 0, moved = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::ivec4 full = images[0].At(float(x), float(y)), lods = images[1].At(float(x), float(y));
            // The paint has red 0.9 against blue 0.5. The background has more blue than red and
            // the ground has them equal, so neither is counted as a shape.
            painted += full.r > full.b + 40;  // the shapes' pink, lit or in shade
            const glm::ivec4 d = glm::abs(full - lods);
            // Counts a pixel once if its worst colour channel moved by more than 48 out of 255;
            // smaller shading differences are accepted.
            moved += std::max({d.r, d.g, d.b}) > 48;
        }
    // At least about 20,971 painted pixels. Without this floor an almost empty picture would make
    // the 5 percent limit below meaningless.
    EXPECT_GT(painted, kSize * kSize / 50) << "the shapes fill a good part of the picture";
    EXPECT_LT(moved, painted / 20) << "only outline and highlight pixels change, of " << painted;
}

TEST(Screenshot, AStillShadowMapIsKeptUntilWhatCastsItChanges) {
    // Each step changes one thing before a frame. With the map kept, it must be drawn again
    // exactly when its depths could differ, and every picture must be the one a map drawn
    // afresh every frame gives (a stale map would leave the shadow where the box was).
    struct Scene {
        Camera* cam;
        MeshRenderer* box;
        MeshPtr mesh;
        Transform* sun;
    };
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
        // Whether the map must be drawn again in this step when reuse is on; with reuse off it is
        // expected in every step.
        bool drawn;
    };
    // The order matters, as each step starts from the scene the one before it left. The colour
    // step expects no redraw because a shadow map holds depths, while switching the box off does,
    // because its depths must go.
    const std::vector<Step> steps = {
        {"first frame", [](Scene&) {}, true},
        {"nothing changes", [](Scene&) {}, false},
        {"the box's colour changes", [](Scene& s) { s.box->material().color = {0.2f, 0.9f, 0.2f, 1}; }, false},
        {"the box moves", [](Scene& s) { s.box->transform().SetPosition({0.8f, 1.5f, 0}); }, true},
        {"nothing changes again", [](Scene&) {}, false},
        {"the box turns", [](Scene& s) { s.box->transform().SetEulerAngles({0, 30, 20}); }, true},
        {"its mesh is edited in place",
         [](Scene& s) {
             for (MeshVertex& v : s.mesh->vertices) v.position.x *= 2.0f;
             // The vertices are edited directly and the box's transform stays as it was, so this
             // call is what announces the change.
             s.mesh->MarkChanged();
         },
         true},
        {"the light turns", [](Scene& s) { s.sun->SetEulerAngles({70, 20, 0}); }, true},
        {"the camera moves a little: the snapped volume holds",
         [](Scene& s) { s.cam->transform().SetPosition({0.02f, 5, -5}); }, false},
        {"the camera turns", [](Scene& s) { s.cam->transform().LookAt({0.5f, 0, 0.5f}); }, true},
        {"the box is switched off", [](Scene& s) { s.box->SetEnabled(false); }, true},
        {"nothing changes at the end", [](Scene&) {}, false},
    };
    std::vector<Image> images[2];
    std::vector<RenderSystem::FrameStats> stats[2];
    // Run 0 draws a fresh map every frame and serves as the reference; run 1 keeps maps and is the
    // one being tested.
    for (int reuse = 0; reuse < 2; ++reuse) {
        TempDir dir;
        RenderWorld w(96, 96);
        w.rs.reuseShadowMaps = reuse == 1;
        Scene s;
        s.cam = &w.AddCamera({0.5f, 0.7f, 0.9f, 1});
        s.cam->transform().SetPosition({0, 5, -5});
        s.cam->transform().LookAt({0, 0, 0});
        w.Add(PrimitiveType::Plane, Material::Create("ground", {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
        // A private copy of the cube, because a step stretches its vertices. Editing the shared
        // primitive would leave the second run starting from a stretched box and spoil the
        // comparison.
        s.mesh = std::make_shared<Mesh>(*PrimitiveMesh::Get(PrimitiveType::Cube));
        GameObject& boxObject = GameObject::Create("Box");
        boxObject.transform().SetPosition({0, 1.5f, 0});
        s.box = &boxObject.AddComponent<MeshRenderer>(s.mesh, Material::Create("box", {0.9f, 0.3f, 0.3f, 1}));
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({80, 0, 0});
        sun.AddComponent<Light>();
        s.sun = &sun.transform();
        // Also stops the test when PlaySteps fails, so the loop below does not index pictures that
        // were never taken.
        ASSERT_NO_FATAL_FAILURE(PlaySteps(w, dir, steps, s, 96, stats[reuse], images[reuse]));
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(stats[0][i].shadowMapDrawn) << steps[i].name << ": kept while reuse is off";
        EXPECT_EQ(stats[1][i].shadowMapDrawn, steps[i].drawn) << steps[i].name;
        // Wrapped in EXPECT_TRUE so that a mismatch prints the step's name and not two whole
        // pictures of bytes. Equality is exact: a kept map may not change a single channel.
        EXPECT_TRUE(images[0][i].rgba == images[1][i].rgba) << steps[i].name << ": the picture differs from a fresh map's";
    }
    // Pictures 2 and 3 are those before and after the box moves.
    EXPECT_FALSE(images[1][2].rgba == images[1][3].rgba) << "moving the box changes the picture (the test can see a stale map)";
}

TEST(Screenshot, SettledCastersKeepTheirShadowLayerWhileAMoverIsDrawnOverIt) {
    // A field of still boxes (enough to settle into the culling tree) and one box that moves.
    // With maps kept, the settled boxes' layer must be drawn again exactly when they, the light
    // or the fitted volume change, and every picture must be the one a whole map drawn afresh
    // every frame gives (a stale layer would leave a moved box's shadow behind, a lost copy
    // would drop every settled shadow).
    struct Scene {
        RenderWorld* w;
        Camera* cam;
        Transform* mover;
        Transform* still;  // one of the field's boxes
        Transform* sun;
        // Null until the step that adds the second mover; the two steps after that one rely on it.
        Transform* second = nullptr;  // a mover that joins late
    };
    struct Step {
        const char* name;
        std::function<void(Scene&)> change;
        bool mapDrawn;
        // Whether the settled casters' own layer is drawn again, apart from the whole map: a
        // moving box should redraw the map while this stays false.
        bool layerDrawn;
        size_t settled;  // casters in the tree (alone they make the whole map, as without layers)
    };
    // With the ground and the mover, 38 casters are settled at first. The count drops to 37 when
    // the mover leaves and to 36 when one of the boxes has moved as well.
    constexpr size_t kField = 36;  // the boxes; the ground settles with them
    // Steps capture this lambda by reference, so it has to stay in scope until both runs are over.
    auto moveMover = [](Scene& s, float x) { s.mover->SetPosition({x, 0.6f, -0.6f}); };
    const std::vector<Step> steps = {
        {"first frame: everything is settled", [](Scene&) {}, true, false, kField + 2},
        {"the mover moves: it leaves the layer", [&](Scene& s) { moveMover(s, -1.0f); }, true, true, kField + 1},
        {"the mover moves again", [&](Scene& s) { moveMover(s, -0.4f); }, true, false, kField + 1},
        {"and again", [&](Scene& s) { moveMover(s, 0.3f); }, true, false, kField + 1},
        {"nothing moves", [](Scene&) {}, false, false, kField + 1},
        {"a settled box moves with the mover",
         [&](Scene& s) {
             moveMover(s, 0.9f);
             // The box shifts by an offset from where it stands, from (-0.6, 0.4, 0.6) to (-0.1,
             // 0.4, 0.9). It leaves the settled set here and is not counted back in by the end of
             // the steps.
             s.still->SetPosition(s.still->position() + glm::vec3(0.5f, 0.0f, 0.3f));
         },
         true, true, kField},
        {"the mover moves after that", [&](Scene& s) { moveMover(s, 1.4f); }, true, false, kField},
        {"the light turns",
         [&](Scene& s) {
             // Moves along with the light, so one frame has to redraw the layer for the new
             // direction and still put the mover on top.
             moveMover(s, 1.0f);
             s.sun->SetEulerAngles({55, 60, 0});
         },
         true, true, kField},
        {"the mover moves under the turned light", [&](Scene& s) { moveMover(s, 0.2f); }, true, false, kField},
        {"the camera moves a little: the snapped volume holds",
         [](Scene& s) { s.cam->transform().SetPosition({0.02f, 7, -7}); }, false, false, kField},
        {"the camera turns: the volume changes", [](Scene& s) { s.cam->transform().LookAt({0.6f, 0, 0.6f}); }, true,
         true, kField},
        // Where the mover was must get the settled layer's depths back, wherever it goes next.
        {"the mover jumps across the field", [](Scene& s) { s.mover->SetPosition({2.4f, 0.6f, 2.2f}); }, true, false,
         kField},
        {"a second mover appears far from the first",
         [](Scene& s) {
             s.mover->SetPosition({2.2f, 0.6f, 2.4f});
             MeshRenderer& b = s.w->Add(PrimitiveType::Cube, Material::Create("second", {0.9f, 0.8f, 0.2f, 1}),
                                        {-2.6f, 0.6f, -2.4f}, glm::vec3(0.4f));
             // Kept for the next two steps, which move this box and then destroy it.
             s.second = &b.transform();
         },
         true, false, kField},
        {"the first mover is destroyed while the second moves",
         [](Scene& s) {
             // From here on s.mover points to a destroyed transform, so steps added after this one
             // must not use it.
             DestroyImmediate(s.mover->gameObject());
             s.second->SetPosition({-2.0f, 0.6f, -2.4f});
         },
         true, false, kField},
        {"the second mover is destroyed: the layer alone is the map",
         [](Scene& s) { DestroyImmediate(s.second->gameObject()); }, true, false, kField},
        {"nothing moves at the end", [](Scene&) {}, false, false, kField},
    };
    std::vector<Image> images[2];
    std::vector<RenderSystem::FrameStats> stats[2];
    for (int reuse = 0; reuse < 2; ++reuse) {
        TempDir dir;
        RenderWorld w(128, 128);
        // As in the test above, run 0 is the reference without reuse and run 1 the one under test.
        w.rs.reuseShadowMaps = reuse == 1;
        Scene s;
        s.w = &w;
        s.cam = &w.AddCamera({0.5f, 0.7f, 0.9f, 1});
        s.cam->transform().SetPosition({0, 7, -7});
        s.cam->transform().LookAt({0, 0, 0});
        // A flat cube and not a plane, with its top at y = 0.
        w.Add(PrimitiveType::Cube, Material::Create("ground", {0.8f, 0.8f, 0.8f, 1}), {0, -0.1f, 0}, {8, 0.2f, 8});
        MaterialPtr boxes = Material::Create("box", {0.3f, 0.5f, 0.9f, 1});
        for (size_t i = 0; i < kField; ++i) {
            MeshRenderer& b = w.Add(PrimitiveType::Cube, boxes,
                                    {float(i % 6) * 1.2f - 3.0f, 0.4f, float(i / 6) * 1.2f - 3.0f}, glm::vec3(0.5f, 0.8f, 0.5f));
            // Box 20 is in column 2 of row 3, at x = -0.6 and z = 0.6, inside the field and not at
            // its edge.
            if (i == 20) s.still = &b.transform();
        }
        s.mover = &w.Add(PrimitiveType::Cube, Material::Create("mover", {0.9f, 0.3f, 0.3f, 1}), {-1.6f, 0.6f, -0.6f},
                         glm::vec3(0.4f))
                       .transform();
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();
        s.sun = &sun.transform();
        ASSERT_NO_FATAL_FAILURE(PlaySteps(w, dir, steps, s, 128, stats[reuse], images[reuse]));
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        const RenderSystem::FrameStats& fresh = stats[0][i];
        const RenderSystem::FrameStats& kept = stats[1][i];
        // Confirms that the reference run really goes without layers; otherwise both runs could
        // share a mistake and still agree.
        EXPECT_TRUE(fresh.shadowMapDrawn && !fresh.settledLayerDrawn && fresh.settledCasters == 0)
            << steps[i].name << ": reuse off draws the whole map every frame";
        // The number of casters must not depend on how they are divided between the layer and the
        // movers.
        EXPECT_EQ(kept.shadowCasters, fresh.shadowCasters) << steps[i].name;
        EXPECT_EQ(kept.shadowMapDrawn, steps[i].mapDrawn) << steps[i].name;
        EXPECT_EQ(kept.settledLayerDrawn, steps[i].layerDrawn) << steps[i].name;
        EXPECT_EQ(kept.settledCasters, steps[i].settled) << steps[i].name;
        EXPECT_TRUE(images[0][i].rgba == images[1][i].rgba) << steps[i].name << ": the picture differs from a whole fresh map's";
    }
    // In these steps the movers alone change and the settled layer is kept, so a difference from
    // the picture before can only come from them. It shows that the comparison with fresh maps
    // would notice a stale one.
    for (size_t i : {2, 3, 6, 11, 12, 13, 14}) {
        EXPECT_FALSE(images[1][i - 1].rgba == images[1][i].rgba) << steps[i].name << ": the mover's shadow is seen to move";
    }
}
