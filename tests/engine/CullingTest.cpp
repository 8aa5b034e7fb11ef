// Frustum culling of the camera pass and the shadow pass: boxes against each plane of a
// perspective and an orthographic camera, renderers that move in and out of view (also after
// they settled into the tree), casters behind the camera, and what is never submitted; and the
// coarser stand-ins drawn for round shapes small on screen.

#include "engine/render/BoundsTree.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

using namespace engine;

namespace {

struct CullWorld {
    Engine e;
    RenderSystem& rs = e.Module<RenderSystem>();
    Camera* cam = nullptr;
    CullWorld() {
        e.app().screenWidth = 60;
        e.app().screenHeight = 100;
        GameObject& o = GameObject::Create("Main Camera");
        o.tag = "MainCamera";
        cam = &o.AddComponent<Camera>();
        cam->farClipPlane = 50.0f;
    }
    MeshRenderer& Box(const glm::vec3& centre, Transform* parent = nullptr) {
        GameObject& o = GameObject::Create("Box", parent);
        o.transform().SetPosition(centre);
        return o.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Cube), Material::Create("m"));
    }
    const DrawList& Build() { return rs.BuildDrawList(cam->MakeView()); }
    /// Instance positions of a list (the unit cubes' centres).
    static std::vector<glm::vec3> Centres(const DrawList& list) {
        std::vector<glm::vec3> out;
        for (const DrawBatch* b : list.batches())
            for (const InstanceData& i : b->instances) out.push_back(glm::vec3(i.model[3]));
        return out;
    }
    static bool Has(const DrawList& list, const glm::vec3& centre) {
        for (const glm::vec3& c : Centres(list))
            if (glm::distance(c, centre) < 1e-3f) return true;
        return false;
    }
};

// One plane of the view volume, worked out from the camera's parameters (camera at the origin
// looking along +z): inside where dot(n, p) + w >= 0. Boxes are moved along `axis` to sit at a
// chosen signed distance from it, at `base` otherwise.
struct PlaneCase {
    const char* name;
    glm::vec3 n;
    float w;
    glm::vec3 axis;
    glm::vec3 base;
};

std::vector<PlaneCase> Planes(const Camera& c) {
    const float aspect = c.aspect();
    const glm::vec3 mid{0, 0, 10}, onAxis{0, 0, 5};
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const float n = c.nearClipPlane, f = c.farClipPlane;
    std::vector<PlaneCase> p;
    if (c.orthographic) {
        const float h = c.orthographicSize, wd = h * aspect;
        p = {{"left", {1, 0, 0}, wd, x, mid},  {"right", {-1, 0, 0}, wd, x, mid},
             {"bottom", {0, 1, 0}, h, y, mid}, {"top", {0, -1, 0}, h, y, mid}};
    } else {
        const float b = glm::radians(c.fieldOfView) * 0.5f, a = std::atan(std::tan(b) * aspect);
        p = {{"left", {std::cos(a), 0, std::sin(a)}, 0, x, mid},
             {"right", {-std::cos(a), 0, std::sin(a)}, 0, x, mid},
             {"bottom", {0, std::cos(b), std::sin(b)}, 0, y, mid},
             {"top", {0, -std::cos(b), std::sin(b)}, 0, y, mid}};
    }
    p.push_back({"near", {0, 0, 1}, -n, z, onAxis});
    p.push_back({"far", {0, 0, -1}, f, z, onAxis});
    return p;
}

}  // namespace

TEST(Culling, BoxesAgainstEveryPlaneOfPerspectiveAndOrthographicCameras) {
    // Signed distance of a unit box's centre from the plane, in units of the box's reach towards
    // it (half its extent along the plane's normal), and whether the box must be drawn.
    const struct Offset {
        const char* name;
        float reaches;
        bool drawn;
    } offsets[] = {
        {"well inside", 3.0f, true},
        {"straddling (centre on the plane)", 0.0f, true},
        {"a corner poking in", -0.9f, true},
        {"just outside", -1.1f, false},
        {"far outside", -6.0f, false},
    };
    for (bool ortho : {false, true}) {
        CullWorld w;
        w.cam->orthographic = ortho;
        w.cam->orthographicSize = 4.0f;
        for (const PlaneCase& p : Planes(*w.cam))
            for (const Offset& o : offsets) {
                const float reach = 0.5f * (std::abs(p.n.x) + std::abs(p.n.y) + std::abs(p.n.z));
                const float want = o.reaches * reach;
                // Move from `base` along the axis until dot(n, c) + w == want.
                const float lambda = (want - glm::dot(p.n, p.base) - p.w) / glm::dot(p.n, p.axis);
                const glm::vec3 centre = p.base + lambda * p.axis;
                MeshRenderer& box = w.Box(centre);
                const DrawList& list = w.Build();
                EXPECT_EQ(CullWorld::Has(list, centre), o.drawn)
                    << (ortho ? "orthographic " : "perspective ") << p.name << " plane, box " << o.name << " at ("
                    << centre.x << ", " << centre.y << ", " << centre.z << ")";
                EXPECT_EQ(w.rs.lastFrame().submitted + w.rs.lastFrame().culled, 1u);
                DestroyImmediate(box.gameObject());
            }
    }
}

TEST(Culling, MovedRenderersLeaveAndReenterTheListTheFrameAfterTheyMove) {
    CullWorld w;
    // Enough still boxes that the culling puts them in its tree; one of them will move, and so
    // will the parent of another.
    GameObject& group = GameObject::Create("Group");
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 60; ++i) boxes.push_back(&w.Box({float(i % 10) - 4.5f, float(i / 10) - 2.5f, 20.0f}));
    MeshRenderer& child = w.Box({0, 0, 15}, &group.transform());
    for (uint32_t f = 0; f <= RendererCulling::kSettleFrames; ++f) w.Build();
    ASSERT_EQ(w.rs.culling().treeSize(), 61u) << "still renderers settle into the tree";
    EXPECT_EQ(w.Build().instanceCount(), 61u);

    Transform& mover = boxes[7]->transform();
    const glm::vec3 home = mover.position();
    mover.SetPosition({0, 0, -10});  // behind the camera
    EXPECT_FALSE(CullWorld::Has(w.Build(), home)) << "out of view the frame after the move";
    EXPECT_EQ(w.rs.lastFrame().culled, 1u);
    mover.SetPosition(home);
    EXPECT_TRUE(CullWorld::Has(w.Build(), home)) << "back in view the frame after it returns";

    group.transform().SetPosition({100, 0, 0});  // a parent's move carries its children out
    EXPECT_FALSE(CullWorld::Has(w.Build(), {100, 0, 15}));
    EXPECT_EQ(w.rs.lastFrame().submitted, 60u);
    group.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(CullWorld::Has(w.Build(), {0, 0, 15}));

    // A new mesh is new bounds: a flat plane 10 m wide reaches into view from off to the side.
    child.transform().SetPosition({9, 0, 15});
    EXPECT_FALSE(CullWorld::Has(w.Build(), {9, 0, 15}));
    child.SetMesh(PrimitiveMesh::Get(PrimitiveType::Plane));
    EXPECT_TRUE(CullWorld::Has(w.Build(), {9, 0, 15})) << "SetMesh re-bounds the renderer";
}

TEST(Culling, DisabledRenderersAndInactiveObjectsAreNeverSubmittedOrCast) {
    CullWorld w;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({60, 0, 0});
    Light& light = sun.AddComponent<Light>();
    MeshRenderer& shown = w.Box({0, 0, 10});
    MeshRenderer& off = w.Box({1, 0, 10});
    MeshRenderer& hidden = w.Box({-1, 0, 10});
    off.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    for (int frame = 0; frame < 3; ++frame) {
        const RenderView view = w.cam->MakeView();
        ShadowVolume volume;
        const DrawList& list = w.rs.BuildDrawList(view);
        EXPECT_EQ(CullWorld::Centres(list), std::vector<glm::vec3>{shown.transform().position()});
        const DrawList* casters = w.rs.BuildShadowCasters(view, light, volume);
        ASSERT_NE(casters, nullptr);
        EXPECT_EQ(CullWorld::Centres(*casters), std::vector<glm::vec3>{shown.transform().position()});
        EXPECT_EQ(w.rs.lastFrame().culled, 0u) << "only live renderers count";
        off.transform().SetPosition({1, 0, 11});  // moving changes nothing for them
        hidden.transform().SetPosition({-1, 0, 11});
    }
}

TEST(Culling, ShadowPassKeepsCastersWhoseShadowsFallInViewAndNoOthers) {
    CullWorld w;
    // Camera 10 m up looking down at 60 degrees along +z; sunlight slanting down along +z too.
    w.cam->transform().SetPosition({0, 10, 0});
    w.cam->transform().SetEulerAngles({60, 0, 0});
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({45, 0, 0});
    Light& light = sun.AddComponent<Light>();
    light.shadowDistance = 50.0f;
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetLocalScale({20, 1, 20});
    ground.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Plane), Material::Create("g"));
    // A 4 m pillar behind the camera (below and behind its view) throws its shadow 4 m forward,
    // into view; a low box as far behind, and one far off to the side, can throw nothing there.
    auto pillar = [&](const glm::vec3& foot, float height) -> MeshRenderer& {
        MeshRenderer& r = w.Box(foot + glm::vec3(0, height * 0.5f, 0));
        r.transform().SetLocalScale({1, height, 1});
        return r;
    };
    MeshRenderer& tall = pillar({0, 0, -1.5f}, 4.0f);
    MeshRenderer& low = pillar({0, 0, -2.5f}, 0.2f);
    MeshRenderer& aside = pillar({60, 0, 20}, 2.0f);
    MeshRenderer& inView = pillar({0, 0, 12}, 1.0f);

    const RenderView view = w.cam->MakeView();
    const DrawList& list = w.rs.BuildDrawList(view);
    EXPECT_FALSE(CullWorld::Has(list, tall.transform().position())) << "the pillar itself is not seen";
    EXPECT_TRUE(CullWorld::Has(list, inView.transform().position()));
    ShadowVolume volume;
    const DrawList* casters = w.rs.BuildShadowCasters(view, light, volume);
    ASSERT_NE(casters, nullptr);
    EXPECT_TRUE(CullWorld::Has(*casters, tall.transform().position())) << "its shadow falls in view: it casts";
    EXPECT_TRUE(CullWorld::Has(*casters, inView.transform().position()));
    EXPECT_FALSE(CullWorld::Has(*casters, low.transform().position())) << "too low to reach the view";
    EXPECT_FALSE(CullWorld::Has(*casters, aside.transform().position())) << "its shadow falls off to the side";
    EXPECT_EQ(w.rs.lastFrame().shadowCasters, 3u) << "pillar, the box in view and the ground";

    // Shadows are as sharp as with an unclipped fit, and the map draws only the texels that
    // cover what the camera sees of the scene: here (a thin slab of ground and pillars seen from
    // 10 m up) well under half of the unclipped fit's.
    const ShadowVolume unclipped = ShadowVolume::Fit(view, light.direction(), light.shadowDistance, Bounds{}, 1024);
    EXPECT_FLOAT_EQ(volume.texelWorld, unclipped.texelWorld);
    EXPECT_EQ(std::max(unclipped.width, unclipped.height), 1024);
    EXPECT_LT(volume.width * volume.height, unclipped.width * unclipped.height / 2)
        << volume.width << " x " << volume.height << " of " << unclipped.width << " x " << unclipped.height;
}

TEST(Culling, RoundShapesSmallOnScreenAreDrawnByTheirStandInsInBothPasses) {
    CullWorld w;
    w.cam->farClipPlane = 1000.0f;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({60, 0, 0});
    Light& light = sun.AddComponent<Light>();
    light.shadowDistance = 1000.0f;
    const Mesh& sphere = *PrimitiveMesh::Get(PrimitiveType::Sphere);
    ASSERT_EQ(sphere.lods.size(), 2u);
    // A unit sphere's bounding sphere (round its box) has radius sqrt(3) / 2; a 60-degree view
    // shows 2 tan(30) of height at depth 1. So at depth d it spans sqrt(3) / 2 / (d tan 30) of
    // the view's height, and a sphere scaled by s at depth s d spans the same.
    const float perDepth = std::sqrt(3.0f) / 2.0f / std::tan(glm::radians(30.0f));
    const float first = sphere.lods[0].screenHeight, second = sphere.lods[1].screenHeight;
    struct Case {
        const char* name;
        float spans;  // share of the view's height
        float scale;
        const Mesh* drawn;
    } cases[] = {
        {"large on screen", first * 1.05f, 1.0f, &sphere},
        {"just under the first threshold", first * 0.95f, 1.0f, sphere.lods[0].mesh.get()},
        {"scaled up and as far again", first * 0.95f, 3.0f, sphere.lods[0].mesh.get()},
        {"under the second", second * 0.95f, 1.0f, sphere.lods[1].mesh.get()},
        {"scaled up, large again", second * 0.95f * 3.0f, 3.0f, &sphere},
    };
    auto batchMesh = [](const DrawList* list, uint64_t& id) {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->batches().size(), 1u);
        id = list->batches()[0]->meshId;
    };
    for (const Case& c : cases) {
        GameObject& o = GameObject::Create("Ball");
        o.transform().SetPosition({0, 0, c.scale * perDepth / c.spans});
        o.transform().SetLocalScale(glm::vec3(c.scale));
        o.AddComponent<MeshRenderer>(PrimitiveMesh::Get(PrimitiveType::Sphere), Material::Create("m"));
        for (const bool lods : {true, false}) {
            RenderView view = w.cam->MakeView();
            view.meshLods = lods;
            uint64_t drawn = 0, cast = 0;
            batchMesh(&w.rs.BuildDrawList(view), drawn);
            ShadowVolume volume;
            batchMesh(w.rs.BuildShadowCasters(view, light, volume), cast);
            EXPECT_EQ(drawn, lods ? c.drawn->id() : sphere.id()) << c.name << (lods ? "" : ", stand-ins off");
            EXPECT_EQ(cast, drawn) << c.name << ": the shadow is cast by what is drawn";
        }
        DestroyImmediate(o);
    }
}

TEST(Culling, TheLightVolumeHoldsStillWhileTheCameraMovesAndMovesByWholeTexels) {
    // The camera glides 4 m in 2 cm steps; every fit must cover what it needs, keep the texel
    // size to the bit, shift the map only by whole texels, and change only when an edge of the
    // needed region crosses the snapping grid.
    struct Case {
        const char* name;
        glm::vec3 camAngles, lightDir, glide;
        Bounds scene;
        bool snapped;  // false: the region fills the map across, so it cannot snap without blurring
    };
    const Bounds yard = Bounds::FromCentreExtents({0, 1, 10}, {10, 2, 10});
    const Case cases[] = {
        {"slanting light, scene clips the view", {60, 0, 0}, {0, -0.7071f, 0.7071f}, {1, 0, 1}, yard, true},
        {"no scene box", {60, 0, 0}, {0, -0.7071f, 0.7071f}, {1, 0, 1}, Bounds{}, false},
        {"light from straight above, turned camera", {50, 30, 0}, {0, -1, 0}, {-1, 0, 0.5f}, yard, true},
        {"low light from the side", {40, -20, 0}, {0.8f, -0.36f, 0.48f}, {0.3f, 0, 1}, yard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CullWorld w;
        w.cam->transform().SetEulerAngles(c.camAngles);
        const glm::vec3 step = glm::normalize(c.glide) * 0.02f;
        ShadowVolume first, last;
        int changes = 0;
        for (int i = 0; i <= 200; ++i) {
            w.cam->transform().SetPosition(glm::vec3(0, 10, 0) + float(i) * step);
            const RenderView view = w.cam->MakeView();
            const ShadowVolume v = ShadowVolume::Fit(view, c.lightDir, 50.0f, c.scene, 1024);
            ASSERT_TRUE(v.valid);
            ASSERT_LE(std::max(v.width, v.height), 1024);
            // Every point of the shadowed frustum inside the scene lands inside the used corner.
            const Frustum f(view.projection * view.view);
            for (int a = 0; a <= 6; ++a)
                for (int b = 0; b <= 6; ++b)
                    for (int d = 0; d <= 6; ++d) {
                        const auto& k = f.corners();
                        const float x = float(a) / 6, y = float(b) / 6, z = float(d) / 6;
                        const glm::vec3 nearP = glm::mix(glm::mix(k[0], k[1], x), glm::mix(k[2], k[3], x), y);
                        const glm::vec3 farP = glm::mix(glm::mix(k[4], k[5], x), glm::mix(k[6], k[7], x), y);
                        const glm::vec3 p = glm::mix(nearP, farP, z);  // far clip = shadow distance
                        if (!c.scene.empty() && (glm::any(glm::lessThan(p, c.scene.min)) ||
                                                 glm::any(glm::greaterThan(p, c.scene.max))))
                            continue;
                        const glm::vec4 m = v.lookup * glm::vec4(p, 1.0f);
                        ASSERT_TRUE(m.x >= -1e-4f && m.x <= v.usedUv.x + 1e-4f && m.y >= -1e-4f &&
                                    m.y <= v.usedUv.y + 1e-4f && m.z >= 0.0f && m.z <= 1.0f)
                            << "step " << i << ": (" << m.x << ", " << m.y << ", " << m.z << ") outside "
                            << v.usedUv.x << " x " << v.usedUv.y;
                    }
            if (i == 0) {
                first = last = v;
                continue;
            }
            EXPECT_EQ(v.texelWorld, first.texelWorld) << "step " << i << ": a moving camera keeps the texel size";
            if (!c.snapped) continue;
            // Where the world origin falls in the map, in texels: it may only jump by whole ones.
            const glm::vec2 was = glm::vec2(last.lookup[3]) * 1024.0f, now = glm::vec2(v.lookup[3]) * 1024.0f;
            const glm::vec2 shift = now - was;
            EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << "step " << i;
            EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << "step " << i;
            changes += v.lightViewProj != last.lightViewProj || v.width != last.width || v.height != last.height;
            last = v;
        }
        // 4 m across a 32-texel grid: each of the rectangle's four edges and the depth range's
        // far end can cross a grid line only so often.
        if (!c.snapped) continue;
        const float cell = 32.0f * first.texelWorld;
        EXPECT_GE(changes, 1) << "a glide of several grid cells moves the volume";
        EXPECT_LE(changes, int(5.0f * (4.0f / cell + 1.0f))) << "texel " << first.texelWorld;
        EXPECT_LT(changes, 40) << "most of 200 small moves keep the volume identical";
    }
}

TEST(Culling, BoundsTreeFindsWhatTheFrustumSeesAndForgetsRemovedItems) {
    // A 40 x 40 grid of unit boxes; the camera's frustum against a brute-force test of each box.
    CullWorld w;
    w.cam->transform().SetPosition({0, 15, -25});
    w.cam->transform().SetEulerAngles({35, 20, 0});
    const RenderView view = w.cam->MakeView();
    const Frustum f(view.projection * view.view);
    std::vector<BoundsTree::Item> items;
    for (uint32_t i = 0; i < 1600; ++i)
        items.push_back({Bounds::FromCentreExtents({float(i % 40) * 2.0f - 40.0f, 0.0f, float(i / 40) * 2.0f - 40.0f},
                                                   glm::vec3(0.5f)),
                         i});
    const std::vector<BoundsTree::Item> original = items;
    BoundsTree tree;
    tree.Build(items);
    for (uint32_t id = 0; id < 1600; id += 3) tree.Remove(id);
    std::vector<uint32_t> found;
    tree.Query(f, found);
    std::sort(found.begin(), found.end());
    std::vector<uint32_t> want;
    for (const BoundsTree::Item& it : original)
        if (it.id % 3 != 0 && f.Intersects(it.bounds)) want.push_back(it.id);
    EXPECT_EQ(found, want);
    EXPECT_GT(want.size(), 50u);
    EXPECT_LT(want.size(), 1000u) << "the view sees part of the grid";
}
