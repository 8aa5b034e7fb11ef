// The section framing: seen through a real camera at the computed pose, every corner of the
// area (its margin included) lies on screen below the top inset, and the view is tight: some
// corner touches an edge, so a small room is shown large and a long one still fits.

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "maze/MazeBuilder.h"
#include "maze/MazeSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(MazeFraming, EveryCornerIsOnScreenBelowTheInsetAndOneTouchesAnEdge) {
    struct Case {
        const char* what;
        glm::vec2 min, max;
        float pitch, fov, inset, margin;
    };
    const Case cases[] = {
        {"one cell", {0, 0}, {1.5f, 1.5f}, 60, 60, 0.12f, 1.0f},
        {"a wide room", {-9, 0}, {9, 4.5f}, 60, 60, 0.12f, 1.0f},
        {"a long corridor", {0, -3}, {1.5f, 30}, 60, 60, 0.12f, 1.0f},
        {"off the origin", {20, 40}, {32, 49}, 60, 60, 0.12f, 1.0f},
        {"steep and narrow lens", {-6, -6}, {6, 6}, 80, 35, 0.0f, 0.5f},
        {"shallow and wide lens", {-6, -3}, {6, 3}, 40, 90, 0.3f, 2.0f},
    };
    engine::Engine e;
    e.app().screenWidth = 1080;
    e.app().screenHeight = 1920;
    engine::GameObject& o = engine::GameObject::Create("Camera");
    engine::Camera& camera = o.AddComponent<engine::Camera>();
    for (const Case& c : cases) {
        MazeSettings s;
        s.cameraPitch = c.pitch;
        s.cameraFieldOfView = c.fov;
        s.cameraTopInset = c.inset;
        s.cameraMargin = c.margin;
        s.cameraAspect = 1080.0f / 1920.0f;
        const MazeCameraPose pose = MazeBuilder::Frame(c.min, c.max, s);
        o.transform().SetPosition(pose.position);
        o.transform().SetRotation(pose.rotation);
        camera.fieldOfView = c.fov;
        const glm::vec2 lo = c.min - c.margin, hi = c.max + c.margin;
        float slack = 1.0f;  // the smallest distance of a corner to the edge it must stay inside
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 corner(k & 1 ? hi.x : lo.x, 0.0f, k & 2 ? hi.y : lo.y);
            const glm::vec3 v = camera.WorldToViewportPoint(corner);
            const float eps = 1e-4f;
            EXPECT_GT(v.z, 0.0f) << c.what << ": in front of the camera";
            EXPECT_GE(v.x, -eps) << c.what;
            EXPECT_LE(v.x, 1.0f + eps) << c.what;
            EXPECT_GE(v.y, -eps) << c.what;
            EXPECT_LE(v.y, 1.0f - c.inset + eps) << c.what << ": below the top inset";
            slack = std::min({slack, v.x, 1.0f - v.x, v.y, 1.0f - c.inset - v.y});
        }
        EXPECT_LT(slack, 1e-3f) << c.what << ": the framing is as close as the view allows";
    }
}
