#pragma once
// Bounds: an axis-aligned box in some space (a mesh's local space, or the world). The renderer
// culls with world bounds: a renderer's mesh bounds carried through its world matrix.
//
// An empty box (nothing inside) has min > max; it contains nothing and grows from the first point.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    static Bounds FromCentreExtents(const glm::vec3& centre, const glm::vec3& halfSize) {
        return {centre - halfSize, centre + halfSize};
    }
    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 centre() const { return 0.5f * (min + max); }
    glm::vec3 extents() const { return 0.5f * (max - min); }
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const Bounds& b);
    bool Intersects(const Bounds& b) const;
    /// The box round this box carried through `m` (exact for the box's corners; an empty box stays empty).
    Bounds Transformed(const glm::mat4& m) const;
    /// Corner i: bit 0 picks max.x, bit 1 max.y, bit 2 max.z.
    glm::vec3 Corner(int i) const {
        return {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    }
};

}  // namespace engine
