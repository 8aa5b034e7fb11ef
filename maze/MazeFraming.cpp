#include "maze/MazeFraming.h"

#include "cameras/CameraController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

struct Axes {
    glm::vec3 right, up, forward;
};

Axes AxesOf(const glm::quat& rotation) {
    return {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0), rotation * glm::vec3(0, 0, 1)};
}

float TanHalf(float fieldOfView) { return std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 170.0f)) * 0.5f); }

}  // namespace

MazeFraming::View MazeFraming::ViewFor(int width, int height, const engine::Application::SafeInsets& insets,
                                       bool insetsGiven, const Bands& s, float fieldOfView) {
    const glm::vec2 canvas = engine::Canvas::SizeFor(width, height);
    const engine::Rect safe = engine::Canvas::SafeRectFor(width, height, insets, insetsGiven);
    View v;
    v.fieldOfView = fieldOfView;
    v.aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    v.safe = {(safe.min.x + s.side) / canvas.x, (safe.min.y + s.bottom) / canvas.y, (safe.max.x - s.side) / canvas.x,
              (safe.max.y - s.top) / canvas.y};
    // A band so wide that nothing is left: keep a sliver in the middle rather than nothing.
    for (int a = 0; a < 2; ++a)
        if (v.safe[a + 2] - v.safe[a] < 0.1f) {
            const float mid = 0.5f * (v.safe[a] + v.safe[a + 2]);
            v.safe[a] = mid - 0.05f, v.safe[a + 2] = mid + 0.05f;
        }
    return v;
}

// With the tilt fixed, a point (X, Y, Z) in the rig's axes seen from the rig at (a, b, -D) lies
// in the safe viewport when k0 (Z + D) <= X - a <= k1 (Z + D) for each axis, k0 and k1 the
// edges' slopes. Some a exists exactly when max(X - k1 Z) - min(X - k0 Z) <= (k1 - k0) D, which
// gives the least D per axis; a is then the middle of what remains.
MazeFraming::View MazeFraming::ScreenView(const Bands& bands, float fieldOfView) {
    const engine::Application& app = engine::Engine::Instance->app();
    return ViewFor(app.screenWidth, app.screenHeight, app.safeInsets, app.safeInsetsGiven, bands, fieldOfView);
}

MazeFraming::View MazeFraming::RigView(const Vorrel::CameraController& rig, const Bands& bands) {
    const engine::Camera* cam = rig.cam.Get();
    return ScreenView(bands, cam ? cam->fieldOfView : 60.0f);
}

MazeCameraPose MazeFraming::Frame(std::span<const glm::vec3> points, float pitch, const View& view) {
    MazeCameraPose pose;
    pose.rotation = engine::Transform::EulerToQuat({pitch, 0.0f, 0.0f});
    if (points.empty()) return pose;
    const Axes ax = AxesOf(pose.rotation);
    const float tanV = TanHalf(view.fieldOfView), tanH = tanV * std::max(view.aspect, 0.01f);
    const glm::vec2 k0{(2.0f * view.safe.x - 1.0f) * tanH, (2.0f * view.safe.y - 1.0f) * tanV};
    const glm::vec2 k1{(2.0f * view.safe.z - 1.0f) * tanH, (2.0f * view.safe.w - 1.0f) * tanV};
    glm::vec2 upper(-1e30f), lower(1e30f);  // max of X - k1 Z, min of X - k0 Z, per axis
    float nearest = 1e30f;
    for (const glm::vec3& p : points) {
        const glm::vec2 xy{glm::dot(p, ax.right), glm::dot(p, ax.up)};
        const float z = glm::dot(p, ax.forward);
        upper = glm::max(upper, xy - k1 * z);
        lower = glm::min(lower, xy - k0 * z);
        nearest = std::min(nearest, z);
    }
    const glm::vec2 need = (upper - lower) / glm::max(k1 - k0, glm::vec2(1e-4f));
    const float d = std::max({need.x, need.y, 1.0f - nearest});  // and a unit in front of the nearest
    // The offsets: the middle of [max(X - k1 (Z + D)), min(X - k0 (Z + D))].
    const glm::vec2 offset = 0.5f * ((upper - k1 * d) + (lower - k0 * d));
    pose.position = ax.right * offset.x + ax.up * offset.y - ax.forward * d;
    return pose;
}

glm::vec4 MazeFraming::Project(std::span<const glm::vec3> points, const MazeCameraPose& pose, const View& view) {
    const Axes ax = AxesOf(pose.rotation);
    const float tanV = TanHalf(view.fieldOfView), tanH = tanV * std::max(view.aspect, 0.01f);
    glm::vec4 b(1e30f, 1e30f, -1e30f, -1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 q = p - pose.position;
        const float z = std::max(glm::dot(q, ax.forward), 1e-4f);
        const glm::vec2 v{0.5f + 0.5f * glm::dot(q, ax.right) / (z * tanH), 0.5f + 0.5f * glm::dot(q, ax.up) / (z * tanV)};
        b = {std::min(b.x, v.x), std::min(b.y, v.y), std::max(b.z, v.x), std::max(b.w, v.y)};
    }
    return b;
}

void MazeFraming::BoxPoints(glm::vec2 min, glm::vec2 max, const MazeSettings& s, std::vector<glm::vec3>& out) {
    const glm::vec2 lo = min - s.cameraMargin, hi = max + s.cameraMargin;
    for (int k = 0; k < 8; ++k)
        out.push_back({k & 1 ? hi.x : lo.x, k & 4 ? s.wallHeight : 0.0f, k & 2 ? hi.y : lo.y});
}

void MazeFraming::CounterPoints(glm::vec3 centre, const MazeSettings& s, std::vector<glm::vec3>& out) {
    // Two digits and their outline: about 1.2 em wide and 1 em high, standing up.
    const float w = 0.6f * s.labelSize, h = 0.5f * s.labelSize;
    for (int k = 0; k < 4; ++k) out.push_back(centre + glm::vec3(k & 1 ? w : -w, k & 2 ? h : -h, 0.0f));
}

void MazeFraming::MoveRig(Vorrel::CameraController& rig, const glm::vec3& position, const glm::quat& rotation,
                          float glideSeconds) {
    const bool glide = glideSeconds > 0.0f;
    rig.MoveCamera(position, glide, glideSeconds, true, true);
    rig.RotateCamera(rotation, glide, glideSeconds, true, true);
}

void MazeFraming::FrameRig(Vorrel::CameraController& rig, std::span<const glm::vec3> points, const MazeCameraPose& pose,
                           const View& view, float glideSeconds, const std::string& section) {
    MoveRig(rig, pose.position, pose.rotation, glideSeconds);
    engine::Engine* e = engine::Engine::Instance;
    if (!e) return;
    auto list = [](const glm::vec4& v) {
        auto r = [](float x) { return std::round(double(x) * 10000.0) / 10000.0; };
        return nlohmann::json::array({r(v.x), r(v.y), r(v.z), r(v.w)});
    };
    e->trace().Record("camera", "framed",
                      {{"section", section}, {"viewport", list(Project(points, pose, view))}, {"safe", list(view.safe)}});
}
