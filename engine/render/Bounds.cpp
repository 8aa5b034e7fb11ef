#include "engine/render/Bounds.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

void Bounds::Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

bool Bounds::Intersects(const Bounds& b) const {
    return min.x <= b.max.x && b.min.x <= max.x && min.y <= b.max.y && b.min.y <= max.y && min.z <= b.max.z &&
           b.min.z <= max.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (empty()) return *this;
    // Centre and extents through the matrix: the new half size along each axis is the sum of the
    // absolute matrix entries times the old half sizes (no corner loop).
    const glm::vec3 c = glm::vec3(m * glm::vec4(centre(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 h;
    for (int r = 0; r < 3; ++r)
        h[r] = std::abs(m[0][r]) * e.x + std::abs(m[1][r]) * e.y + std::abs(m[2][r]) * e.z;
    return {c - h, c + h};
}

}  // namespace engine
