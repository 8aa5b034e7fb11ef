/*
 * Turns a camera's transform and lens settings into matrices, point conversions, rays and the view
 * used for drawing. Viewport space is the meeting point: world points are brought into camera
 * space and divided by the half extents at their depth, pixels are a scaling of that, and the way
 * back reverses the steps. The screen size is read on each call, so a resize needs no update here.
 * Enabling and disabling add the camera to the render system and take it out.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
    if (!Engine::Instance) return nullptr;
    auto* rs = Engine::Instance->FindModule<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

// At least 1, so that a screen size of 0 never leads to a division by zero in the aspect or the
// viewport conversion.
int Camera::pixelWidth() const { return std::max(1, Application::Get().screenWidth); }
int Camera::pixelHeight() const { return std::max(1, Application::Get().screenHeight); }

namespace {
// Half extents of the view at distance `z` in front of the camera.
glm::vec2 HalfExtents(const Camera& c, float z) {
    // At 60 degrees and z = 10 the half height is 10 * tan(30), about 5.77. An orthographic view
    // has the same extents at every distance.
    float h = c.orthographic ? c.orthographicSize : z * std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {h * c.aspect(), h};
}
}  // namespace

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: move by the negated position, then turn by the
    // conjugate, which inverts a unit quaternion. Scale is left out, so a scaled object does not
    // distort the view.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        glm::vec2 h = HalfExtents(*this, 1.0f);
        // Left-handed, because the camera looks along +z, with clip depth from -1 to 1.
        return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    glm::vec3 p = glm::conjugate(t.rotation()) * (world - t.position());
    // A point on the camera plane has no perspective projection; keep it finite.
    float z = orthographic ? 1.0f : (std::abs(p.z) < 1e-6f ? 1e-6f : p.z);
    glm::vec2 h = HalfExtents(*this, z);
    // An offset equal to the half extent maps to 1, the centre to 0.5. The z returned is the true
    // distance, negative behind the camera, where a perspective x and y come out mirrored, so
    // callers must check it.
    return {p.x / h.x * 0.5f + 0.5f, p.y / h.y * 0.5f + 0.5f, p.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // In perspective a z of 0 gives zero extents, so each x and y leads to the camera's own
    // position. Pass a real distance.
    glm::vec2 h = HalfExtents(*this, v.z);
    glm::vec3 p{(v.x * 2.0f - 1.0f) * h.x, (v.y * 2.0f - 1.0f) * h.y, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * p;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    Ray r;
    r.origin = ViewportToWorldPoint({v, nearClipPlane});
    // Orthographic rays are parallel. Perspective rays spread from the eye through the near-plane
    // point, so the near distance must not be 0 or there is no direction to normalise.
    r.direction = orthographic ? transform().forward() : glm::normalize(r.origin - transform().position());
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({s, 0.0f})));
}

RenderView Camera::MakeView() const {
    RenderView v;
    v.view = worldToCameraMatrix();
    v.projection = projectionMatrix();
    v.eye = transform().position();
    v.rotation = transform().rotation();
    v.forward = v.rotation * glm::vec3(0, 0, 1);
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.width = pixelWidth();
    v.height = pixelHeight();
    return v;
}

const FieldTable& Camera::Fields() {
    using F = FieldsOf<Camera>;
    static const FieldTable table = F::Table({
        F::Member<&Camera::orthographic>("orthographic"),
        F::Member<&Camera::fieldOfView>("fieldOfView"),
        F::Member<&Camera::orthographicSize>("orthographicSize"),
        F::Member<&Camera::nearClipPlane>("nearClipPlane"),
        F::Member<&Camera::farClipPlane>("farClipPlane"),
        F::Member<&Camera::backgroundColor>("backgroundColor"),
    });
    return table;
}

void Camera::OnEnable() {
    if (Engine::Instance) Engine::Instance->Module<RenderSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (Engine::Instance)
        if (auto* rs = Engine::Instance->FindModule<RenderSystem>()) rs->RemoveCamera(*this);
}

}  // namespace engine
