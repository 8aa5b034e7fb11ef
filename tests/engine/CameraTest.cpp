// Camera conversions, the main-camera lookup and virtual cameras driving the main camera.

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks each axis on its own, so a failure shows which one is off. The tolerance is absolute and
// per axis, not a distance. EXPECT lets the test carry on, so one bad conversion does not hide
// later ones.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One engine with a known screen size, so expected pixels can be worked out by hand. The default
// 1080 x 1920 gives an aspect of 0.5625.
struct CameraWorld {
    Engine e;
    CameraWorld(int w = 1080, int h = 1920) {
        e.app().screenWidth = w;
        e.app().screenHeight = h;
    }
    // Angles are in degrees. Without a tag argument the camera is "Untagged", so Camera::main()
    // can pick it only as the fallback; tests of the main view pass "MainCamera".
    Camera& AddCamera(const glm::vec3& pos, const glm::vec3& euler, const char* tag = "Untagged") {
        GameObject& o = GameObject::Create("Camera");
        o.tag = tag;
        o.transform().SetPosition(pos);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

}  // namespace

TEST(Camera, ScreenAndViewportConversionsRoundTrip) {
    struct Case {
        const char* name;
        bool ortho;
        float fov;
        glm::vec3 pos, euler;
    } cases[] = {
        {"perspective at the origin", false, 60, {0, 0, 0}, {0, 0, 0}},
        {"perspective looking down at an angle", false, 45, {3, 12, -9}, {50, 20, 0}},
        {"perspective rolled", false, 75, {-2, 1, 4}, {10, -130, 25}},
        {"orthographic", true, 60, {1, 20, 1}, {90, 0, 0}},
    };
    // Camera-local points, with z above zero so each lies in front whatever the pose. They need
    // not be on screen: at fov 60 and depth 6 the half width is about 1.95, so x = 2.5 falls
    // outside, and the conversions must hold there too.
    const glm::vec3 points[] = {{0, 0, 10}, {2.5f, -1, 6}, {-4, 3, 20}, {0.3f, 0.2f, 1}};
    for (const Case& c : cases) {
        CameraWorld w;
        Camera& cam = w.AddCamera(c.pos, c.euler);
        cam.orthographic = c.ortho;
        cam.fieldOfView = c.fov;
        for (glm::vec3 local : points) {
            // The camera object is unscaled, so the local z is also the depth that
            // WorldToScreenPoint should report.
            glm::vec3 world = cam.transform().TransformPoint(local);  // in front of the camera
            glm::vec3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name << ": z is the depth in front of the camera";
            // The way back works only because z carries the depth; a pixel alone would fix just a
            // ray. Positions are compared to 1e-3, pixels to 1e-2, as pixel values run into the
            // thousands and floats are coarser there.
            ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f, c.name);
            glm::vec3 vp = cam.WorldToViewportPoint(world);
            ExpectNear(cam.ViewportToWorldPoint(vp), world, 1e-3f, c.name);
            ExpectNear(cam.ViewportToScreenPoint(vp), screen, 1e-2f, c.name);
            // The ray through the point's pixel passes through the point.
            Ray r = cam.ScreenPointToRay(glm::vec2(screen));
            glm::vec3 toPoint = world - r.origin;
            // With a unit direction the dot product is the distance along the ray to the spot
            // nearest the point. If that spot equals the point, the ray passes through it; a
            // positive distance means the point is ahead of the ray's start.
            float along = glm::dot(toPoint, r.direction);
            ExpectNear(r.origin + r.direction * along, world, 1e-3f, c.name);
            EXPECT_GT(along, 0.0f) << c.name;
        }
    }
}

TEST(Camera, PerspectiveMapsTheFrustumEdgesToTheScreenEdges) {
    CameraWorld w(1080, 1920);
    Camera& cam = w.AddCamera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 60;
    EXPECT_EQ(cam.pixelWidth(), 1080);
    EXPECT_EQ(cam.pixelHeight(), 1920);
    // The field of view is vertical, so half of 60 degrees gives halfH = 10 * tan(30) = 5.774, and
    // the aspect gives halfW = 5.774 * 0.5625 = 3.248.
    const float d = 10.0f, halfH = d * std::tan(glm::radians(30.0f)), halfW = halfH * 1080.0f / 1920.0f;
    ExpectNear(cam.WorldToScreenPoint({0, 0, d}), {540, 960, d}, 1e-2f, "centre");
    ExpectNear(cam.WorldToScreenPoint({0, halfH, d}), {540, 1920, d}, 1e-2f, "top edge (origin bottom-left)");
    ExpectNear(cam.WorldToScreenPoint({-halfW, -halfH, d}), {0, 0, d}, 1e-2f, "bottom-left corner");
    ExpectNear(cam.WorldToScreenPoint({halfW, 0, d}), {1080, 960, d}, 1e-2f, "right edge is +x");
    Ray centre = cam.ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "the centre ray looks forward");
    ExpectNear(centre.origin, {0, 0, cam.nearClipPlane}, 1e-5f, "rays start on the near plane");
    // The output follows the screen size.
    w.e.app().screenWidth = 540;
    // Half the size in both directions keeps the aspect, so the same world point still meets the
    // top edge, now at (270, 960). The camera is not told of the change; it has to read the size
    // when asked.
    w.e.app().screenHeight = 960;
    ExpectNear(cam.WorldToScreenPoint({0, halfH, d}), {270, 960, d}, 1e-2f, "after a resize");
}

TEST(Camera, OrthographicKeepsSizeWithDistance) {
    CameraWorld w(1000, 2000);
    Camera& cam = w.AddCamera({0, 0, 0}, {0, 0, 0});
    cam.orthographic = true;
    // The size is half the view height: y = 4 reaches viewport 1.0. The aspect is 1000 / 2000 =
    // 0.5, so the half width is 2 and x = 2 reaches the right edge.
    cam.orthographicSize = 4;
    ExpectNear(cam.WorldToViewportPoint({0, 4, 3}), {0.5f, 1.0f, 3}, 1e-5f, "near");
    ExpectNear(cam.WorldToViewportPoint({2, 4, 300}), {1.0f, 1.0f, 300}, 1e-5f, "far; half width = 4 * aspect");
    // A corner is used because a perspective ray would lean outwards there, while at the centre
    // both projections look straight ahead.
    Ray r = cam.ViewportPointToRay({0.0f, 0.0f});
    ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "orthographic rays are parallel");
}

TEST(Camera, MainIsTheTaggedLiveCameraElseTheFirst) {
    CameraWorld w;
    EXPECT_EQ(Camera::main(), nullptr) << "no camera";
    Camera& first = w.AddCamera({0, 0, 0}, {0, 0, 0});
    Camera& tagged = w.AddCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // No engine step runs between these changes and the lookups, so Camera::main() must answer
    // from the state at the moment of the call.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first) << "a disabled tagged camera does not count";
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first) << "nor one on an inactive object";
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &tagged);
}

TEST(VirtualCamera, HighestPriorityLiveOneDrivesTheMainCamera) {
    CameraWorld w;
    Camera& cam = w.AddCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition({5, 0, 5});

    // The return type is spelled out because a deduced one would return a copy of the component.
    // Priority is set after AddComponent, so the choice of live camera cannot rest on the value at
    // the time of adding.
    auto makeVcam = [&](const char* name, int priority, glm::vec3 pos) -> VirtualCamera& {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(pos);
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    };
    VirtualCamera& low = makeVcam("Low", 5, {1, 2, 3});
    VirtualCamera& high = makeVcam("High", 20, {0, 0, 0});
    high.follow = &target.transform();
    high.lookAt = &target.transform();
    // The pose follows from this: (5, 0, 5) + (0, 6, -8) = (5, 6, -3). From there the target lies
    // along (0, -6, 8), which normalizes to (0, -0.6, 0.8).
    high.followOffset = {0, 6, -8};

    w.e.StepHeadless();
    ExpectNear(cam.transform().position(), {5, 6, -3}, 1e-4f, "follow target plus offset");
    ExpectNear(cam.transform().forward(), glm::normalize(glm::vec3(0, -6, 8)), 1e-4f, "looks at the target");

    target.transform().SetPosition({-5, 0, 0});
    w.e.StepHeadless();
    ExpectNear(cam.transform().position(), {-5, 6, -8}, 1e-4f, "keeps following with no damping");

    high.gameObject().SetActive(false);  // the way a camera switcher turns cameras
    w.e.StepHeadless();
    ExpectNear(cam.transform().position(), {1, 2, 3}, 1e-5f, "the next priority takes over with its own pose");
    EXPECT_EQ(w.e.Module<RenderSystem>().liveVirtualCamera(), &low);

    // High is still inactive, so Low and Tie share the top priority of 5 and only the tie rule
    // decides.
    VirtualCamera& tie = makeVcam("Tie", 5, {7, 7, 7});
    w.e.StepHeadless();
    EXPECT_EQ(w.e.Module<RenderSystem>().liveVirtualCamera(), &tie) << "ties go to the one enabled last";
}

TEST(VirtualCamera, DampingClosesTheGapOnRealTime) {
    CameraWorld w;
    w.AddCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    GameObject& target = GameObject::Create("Target");
    GameObject& o = GameObject::Create("Vcam");
    auto& v = o.AddComponent<VirtualCamera>();
    v.follow = &target.transform();
    v.followOffset = {0, 0, 0};
    v.damping = 0.5f;
    target.transform().SetPosition({10, 0, 0});
    w.e.time().SetTimeScale(0.0f);  // real time drives camera motion, so a paused game still glides
    // One step of 0.25 s with damping 0.5 leaves exp(-0.25 / 0.5) = 0.607 of the gap, so x goes
    // from 0 to about 3.93. Scaled time would be zero here and leave x at 0.
    w.e.Step(0.25);
    EXPECT_NEAR(o.transform().position().x, 10.0f * (1.0f - std::exp(-0.5f)), 1e-3f);
}

// Regression: a level with its own virtual camera left the main camera at that camera's pose
// after the level was destroyed, so the next level (framed by the camera's own rig) was seen
// from the old view.
TEST(VirtualCamera, WhenNoneIsLiveTheMainCameraGetsItsOwnPoseBackAndEveryChangeIsTraced) {
    CameraWorld w;
    std::vector<std::string> lines;
    w.e.trace().listener = [&](const nlohmann::json& l) {
        if (l["kind"] == "camera") lines.push_back(l["name"].get<std::string>() + " " + l["object"].get<std::string>());
    };
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().SetPosition({0, 10, 0});
    Camera& cam = w.AddCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    cam.gameObject().name = "Main Camera";
    // Passing false keeps the local values instead of the world pose. The local pose is then set
    // outright, which puts the camera at (0, 11, -2) under the unrotated rig.
    cam.transform().SetParent(&rig.transform(), false);
    cam.transform().SetLocalPosition({0, 1, -2});
    cam.transform().SetLocalEulerAngles({40, 0, 0});
    w.e.StepHeadless();
    EXPECT_TRUE(lines.empty()) << "the camera's own view, unchanged: nothing to trace";

    GameObject& level = GameObject::Create("Level");
    level.transform().SetPosition({30, 5, 30});
    level.AddComponent<VirtualCamera>();
    w.e.StepHeadless();
    ExpectNear(cam.transform().position(), {30, 5, 30}, 1e-5f, "driven by the level's camera");

    // Destroyed at once, so the virtual camera is gone before the next step picks a live one.
    DestroyImmediate(level);
    rig.transform().SetPosition({0, 20, 0});  // the rig moved on meanwhile
    w.e.StepHeadless();
    // Moving the rig tells the two ways of restoring apart: a saved world pose would put the
    // camera back at (0, 11, -2), while the local pose gives (0, 21, -2).
    ExpectNear(cam.transform().localPosition(), {0, 1, -2}, 1e-5f, "its own local pose back");
    ExpectNear(cam.transform().position(), {0, 21, -2}, 1e-5f, "carried by its rig again");
    ExpectNear(cam.transform().localEulerAngles(), {40, 0, 0}, 1e-3f, "rotation too");
    // The whole list is compared, so an extra record fails as surely as a missing one: one line
    // for the takeover, one for the return.
    EXPECT_EQ(lines, (std::vector<std::string>{"live Level", "live Main Camera"}));
}
