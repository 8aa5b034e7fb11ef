/*
 * Turns a view-projection matrix into inward planes and corner points, then tests points and boxes
 * against the planes. The constructor fills the six basic planes, and AddPlane appends more to the
 * same array. Contains and Classify go through the first count_ entries, so they heed the added
 * planes, while corners_ stays as built.
 */
#include "engine/render/Frustum.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the planes (clip-space -w <= x, y, z <= w).
    const glm::mat4 t = glm::transpose(m);
    const glm::vec4 r0 = t[0], r1 = t[1], r2 = t[2], r3 = t[3];
    // For example, -w <= x means dot(r3 + r0, p) >= 0, which is the left plane.
    const glm::vec4 raw[kPlanes] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < kPlanes; ++i) {
        const float len = glm::length(glm::vec3(raw[i]));
        planes_[size_t(i)] = len > 0.0f ? raw[i] / len : raw[i];
    }
    count_ = kPlanes;
    const glm::mat4 inv = glm::inverse(m);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = inv * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        corners_[size_t(i)] = glm::vec3(c) / c.w;
    }
}

void Frustum::AddPlane(const glm::vec4& plane) {
    assert(count_ < kMaxPlanes);
    if (count_ < kMaxPlanes) planes_[size_t(count_++)] = plane;
}

bool Frustum::Contains(const glm::vec3& p) const {
    for (int i = 0; i < count_; ++i)
        if (glm::dot(glm::vec3(planes_[size_t(i)]), p) + planes_[size_t(i)].w < 0.0f) return false;
    return true;
}

Frustum::Side Frustum::Classify(const Bounds& b) const {
    unsigned mask = kAllPlanes;
    return Classify(b, mask);
}

Frustum::Side Frustum::Classify(const Bounds& b, unsigned& mask) const {
    const glm::vec3 c = b.centre(), e = b.extents();
    for (int i = 0; i < count_; ++i) {
        if (!(mask & (1u << i))) continue;
        const glm::vec4& pl = planes_[size_t(i)];
        // Distance of the centre and the box's reach towards the plane's normal.
        const float d = glm::dot(glm::vec3(pl), c) + pl.w;
        const float r = std::abs(pl.x) * e.x + std::abs(pl.y) * e.y + std::abs(pl.z) * e.z;
        if (d + r < 0.0f) return Side::Outside;
        // With d = 1 and r = 2 the box straddles the plane and its bit stays; with d = 3 it is
        // cleared.
        if (d - r >= 0.0f) mask &= ~(1u << i);
    }
    // Bits of planes that do not exist are never cleared above and would read as Intersects.
    mask &= (1u << count_) - 1u;
    return mask ? Side::Intersects : Side::Inside;
}

}  // namespace engine
