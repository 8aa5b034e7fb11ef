#pragma once
// Camera: the view the frame is drawn from. The camera looks along its transform's forward (+z)
// with up = +y; its output is the whole screen (Application's screen size in pixels).
//
// Coordinates:
//   screen    pixels, origin bottom-left, z = distance in world units in front of the camera
//   viewport  0..1 across the output, origin bottom-left, z as for screen
//
// `Camera::main()` is the enabled camera on an active object tagged "MainCamera", else the first
// enabled one; the renderer draws the frame from it.

#include "engine/content/FieldTable.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderView.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera : public Component {
public:
    /// The main camera, or null when no camera is enabled.
    static Camera* main();

    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees (perspective)
    float orthographicSize = 5.0f;   // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// The output size in pixels: the screen size.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// The ray from the near plane through a screen point (pixels; z ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    /// The view the renderer draws with.
    RenderView MakeView() const;

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
