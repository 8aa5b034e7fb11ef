#pragma once
// Ray: a half line in world space, as made by Camera::ScreenPointToRay.

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

}  // namespace engine
