#pragma once
// Mesh: triangles with normals and vertex colours, split into named parts. Meshes are assets held
// by shared_ptr; the GPU copy is made on first draw and refreshed when `version` changes.
//
// A part is a range of indices whose vertices are stored relative to the part's pivot. A mesh
// renderer draws every part at renderer * translate(pivot); a skinned mesh renderer draws each
// part at the transform of the bone of the same name, so bones can be turned procedurally.

#include "engine/render/Bounds.h"

#include <glm/vec3.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

/// A simpler stand-in for a mesh, drawn in its place once the mesh's bounding sphere spans less
/// than `screenHeight` of the view's height (0.02 = 2% of it). It has the mesh's parts.
struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    float screenHeight = 0.0f;
};

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte; multiplies the material colour
};

struct MeshPart {
    std::string name;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::vec3 pivot{0.0f};  // where the part sits in the mesh; its vertices are relative to it
    int parent = -1;        // index of the part it hangs from (bones are made in this tree)
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    /// Empty means one part covering every index, pivot at the origin (see partCount/part).
    std::vector<MeshPart> parts;
    /// Stands in for a mesh that could not be loaded: renderers draw it with the magenta
    /// placeholder material whatever their own material is.
    bool isPlaceholder = false;
    /// Coarser stand-ins for when the mesh is small on screen, finest first (largest
    /// screenHeight first). A copy starts without them: it is made to be edited.
    std::vector<MeshLod> lods;
    /// The stand-in to draw when the mesh's bounding sphere spans `screenHeight` of the view's
    /// height: the coarsest whose threshold is above it, else the mesh itself.
    const Mesh& ForScreenHeight(float screenHeight) const;

    /// Unique for the process; the key under which draw lists and the GPU cache find the mesh.
    uint64_t id() const { return id_; }
    /// Bumped by MarkChanged; the GPU copy is refreshed when it differs.
    uint32_t version() const { return version_; }
    /// Call after editing vertices, indices or parts of a mesh that may have been drawn.
    void MarkChanged() {
        ++version_;
        ++editCount_;
    }
    /// MarkChanged calls on every mesh so far: the renderer re-bounds its renderers when it moves.
    static uint64_t editCount() { return editCount_; }

    /// The box round every part as a mesh renderer draws them (each at its pivot); empty for a
    /// mesh without triangles. Worked out again on the first call after a change.
    const Bounds& bounds() const;
    /// Part i's box, relative to its pivot (where a bone places it).
    const Bounds& partBounds(size_t i) const;
    /// True when part i is a closed surface wound counter-clockwise from outside: with corners
    /// welded by position its triangles cross every edge as often one way as the other, and they
    /// enclose a positive volume. Such a part's back faces always lie behind its front faces, so
    /// opaque draws of it skip them. Worked out with the bounds.
    bool partClosed(size_t i) const;

    /// The triangles as the shadow pass draws them: corners that share a position are one vertex
    /// (a cube's 24 become 8), and the index list keeps the order and count of `indices`, so a
    /// part's index range is the same in both. Worked out with the bounds.
    struct DepthGeometry {
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> indices;
    };
    const DepthGeometry& depthGeometry() const;

    size_t partCount() const { return parts.empty() ? 1 : parts.size(); }
    MeshPart part(size_t i) const;

    /// Sets every vertex colour.
    void SetColor(uint32_t color);

    static uint32_t PackColor(float r, float g, float b, float a = 1.0f);

private:
    void UpdateBounds() const;
    bool IsClosed(const MeshPart& p, const Bounds& box) const;

    uint64_t id_;
    uint32_t version_ = 0;
    mutable uint32_t boundsVersion_ = UINT32_MAX;
    mutable Bounds bounds_;
    mutable std::vector<Bounds> partBounds_;
    mutable std::vector<bool> partClosed_;
    mutable DepthGeometry depth_;
    static inline uint64_t editCount_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
