#pragma once
// Frustum: the convex volume a view-projection matrix sees (a perspective camera's truncated
// pyramid, an orthographic camera's or a shadow-casting light's box), as six inward planes, and
// optionally a few more that cut it down further (the shadow casters' volume).
//
// Box tests are conservative: a box is only "outside" when it lies wholly behind one plane, so a
// box that pokes a corner into the volume is never culled. (A box near an edge of the volume, off
// to the side of two planes at once, may be kept though it is not seen; that costs a draw, never
// a missing object.)

#include "engine/render/Bounds.h"

#include <array>
#include <cassert>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
public:
    enum class Side { Outside, Intersects, Inside };
    enum Plane { Left, Right, Bottom, Top, Near, Far, kPlanes };
    static constexpr int kMaxPlanes = 12;
    /// Every plane bit: the mask a test starts from.
    static constexpr unsigned kAllPlanes = (1u << kMaxPlanes) - 1u;

    Frustum() = default;
    /// The volume clip space `viewProjection` maps to [-1, 1] on every axis (OpenGL depth range).
    explicit Frustum(const glm::mat4& viewProjection);

    /// Plane i as (normal, d): inside where dot(normal, p) + d >= 0; the normal has unit length.
    const glm::vec4& plane(int i) const { return planes_[size_t(i)]; }
    /// Cuts the volume by one more inward plane (normal of unit length); at most kMaxPlanes.
    void AddPlane(const glm::vec4& plane);
    /// The eight corners: bit 0 right, bit 1 top, bit 2 far.
    const std::array<glm::vec3, 8>& corners() const { return corners_; }

    bool Contains(const glm::vec3& p) const;
    Side Classify(const Bounds& b) const;
    /// Classify restricted to the planes in `mask`; clears the bits of planes the box is wholly
    /// inside, so a tree walk tests children only against the planes their parent straddled.
    Side Classify(const Bounds& b, unsigned& mask) const;
    bool Intersects(const Bounds& b) const { return Classify(b) != Side::Outside; }

private:
    std::array<glm::vec4, kMaxPlanes> planes_{};
    std::array<glm::vec3, 8> corners_{};
    int count_ = 0;
};

}  // namespace engine
