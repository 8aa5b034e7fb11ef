#pragma once
// RenderView: what a renderer needs to know about the camera it is drawn for.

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
};

}  // namespace engine
