#pragma once
// RenderView: what a renderer needs to know about the camera it is drawn for.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct RenderView {
    glm::mat4 view{1.0f};        // world to camera
    glm::mat4 projection{1.0f};  // camera to clip
    glm::vec3 eye{0.0f};         // camera position in the world
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // camera world rotation (billboards face it)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int width = 1;
    int height = 1;
    bool meshLods = true;  // off: meshes are drawn as they are, never by their stand-ins

    /// The share of the view's height that a sphere of `radius` at world point `centre` spans
    /// (perspective: shrinking with its depth; orthographic: the same at any depth). Large for a
    /// sphere at or behind the eye.
    float ScreenHeight(const glm::vec3& centre, float radius) const {
        const glm::vec4 c = view * glm::vec4(centre, 1.0f);
        const float w = projection[0][3] * c.x + projection[1][3] * c.y + projection[2][3] * c.z + projection[3][3];
        return w > 1e-6f ? radius * std::abs(projection[1][1]) / w : 1e30f;
    }
};

}  // namespace engine
