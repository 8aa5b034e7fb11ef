/*
 * Holds a mesh's identity, its choice of detail level and the data derived from its geometry:
 * boxes, closed flags and position-only triangles for the shadow pass. That data is built in one
 * go, on the first query after the version moves, and kept until it moves again. The const getters
 * may therefore write the caches, and an edit to vertices, indices or parts stays unseen by them
 * until the version changes.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace engine {

namespace {
// Ids start at 1 and the counter is atomic, so meshes made on several threads still get distinct
// ids.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy takes a new id, so anything keyed by id treats it as another mesh. Detail levels and
// derived data are not carried over.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), indices(other.indices), parts(other.parts),
      isPlaceholder(other.isPlaceholder), id_(NextMeshId()) {}

const Mesh& Mesh::ForScreenHeight(float screenHeight) const {
    const Mesh* drawn = this;
    for (const MeshLod& lod : lods) {
        if (screenHeight >= lod.screenHeight) break;
        // A stand-in with other parts would put materials and pivots on the wrong triangles.
        if (lod.mesh && lod.mesh->partCount() == partCount()) drawn = lod.mesh.get();
    }
    return *drawn;
}

const Bounds& Mesh::bounds() const {
    if (boundsVersion_ != version_) UpdateBounds();
    return bounds_;
}

// The box is in the part's own space, before its pivot is added. An index past the end gives the
// last part's box.
const Bounds& Mesh::partBounds(size_t i) const {
    if (boundsVersion_ != version_) UpdateBounds();
    return partBounds_[i < partBounds_.size() ? i : partBounds_.size() - 1];
}

const Mesh::DepthGeometry& Mesh::depthGeometry() const {
    if (boundsVersion_ != version_) UpdateBounds();
    return depth_;
}

bool Mesh::partClosed(size_t i) const {
    if (boundsVersion_ != version_) UpdateBounds();
    return i < partClosed_.size() && partClosed_[i];
}

// Closed means that each edge is walked equally often in both directions and that the triangles
// face outwards.
bool Mesh::IsClosed(const MeshPart& p, const Bounds& box) const {
    if (box.empty()) return false;
    // Corners that share a position (faces with their own normals, a seam) are one corner: snapped
    // to a grid far finer than any edge, so rounding in generated rings still welds.
    const glm::vec3 size = box.max - box.min;
    // Grid coordinates run from 0 to about 100000, which fits the 21 bits each gets in the key.
    // The floor keeps the step above zero when the box is a single point.
    const float step = std::max({size.x, size.y, size.z, 1e-6f}) * 1e-5f;
    std::unordered_map<uint64_t, uint32_t> corners;
    auto corner = [&](uint32_t v) {
        const glm::vec3 q = glm::round((vertices[v].position - box.min) / step);
        const uint64_t key = (uint64_t(q.x) << 42) ^ (uint64_t(q.y) << 21) ^ uint64_t(q.z);
        return corners.try_emplace(key, uint32_t(corners.size())).first->second;
    };
    // Each directed edge counts +1 for a -> b and -1 for b -> a, keyed by the lower corner first.
    std::unordered_map<uint64_t, int> edges;
    auto edge = [&edges](uint32_t a, uint32_t b) {
        if (a < b) ++edges[(uint64_t(a) << 32) | b];
        else --edges[(uint64_t(b) << 32) | a];
    };
    float volume = 0.0f;
    const size_t end = std::min(indices.size(), size_t(p.firstIndex) + p.indexCount);
    for (size_t k = p.firstIndex; k + 3 <= end; k += 3) {
        const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) return false;
        const uint32_t a = corner(i0), b = corner(i1), c = corner(i2);
        if (a == b || b == c || c == a) continue;  // welded flat: covers nothing
        edge(a, b);
        edge(b, c);
        edge(c, a);
        const glm::vec3 pa = vertices[i0].position - box.min, pb = vertices[i1].position - box.min,
                        pc = vertices[i2].position - box.min;
        // Sums six times the signed volume: 48 for a cube of side 2, negative if it is wound
        // inside out.
        volume += glm::dot(pa, glm::cross(pb, pc));
    }
    if (edges.empty()) return false;
    // A balance left over means an open border or neighbours with opposite winding.
    for (const auto& [key, balance] : edges)
        if (balance != 0) return false;
    return volume > 0.0f;
}

void Mesh::UpdateBounds() const {
    const size_t n = partCount();
    partBounds_.assign(n, Bounds{});
    partClosed_.assign(n, false);
    // Exactly equal positions only: the shadow pass must see the very same triangles.
    depth_.positions.clear();
    depth_.indices.clear();
    std::unordered_map<uint64_t, std::vector<uint32_t>> same;  // position hash -> welded vertices
    std::vector<uint32_t> welded(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        const glm::vec3 p = vertices[v].position;
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof bits);
        std::vector<uint32_t>& bucket = same[(uint64_t(bits[0]) * 73856093u) ^ (uint64_t(bits[1]) * 19349663u) ^
                                             (uint64_t(bits[2]) * 83492791u)];
        // The hash only picks a bucket; positions are compared, so colliding ones stay apart.
        uint32_t id = UINT32_MAX;
        for (uint32_t c : bucket)
            if (depth_.positions[c] == p) id = c;
        if (id == UINT32_MAX) {
            id = uint32_t(depth_.positions.size());
            depth_.positions.push_back(p);
            bucket.push_back(id);
        }
        welded[v] = id;
    }
    depth_.indices.reserve(indices.size());
    // One entry per source index, in the same order, so a part's firstIndex and indexCount also
    // fit the depth indices.
    for (uint32_t i : indices) depth_.indices.push_back(i < welded.size() ? welded[i] : 0);
    bounds_ = Bounds{};
    for (size_t i = 0; i < n; ++i) {
        const MeshPart p = part(i);
        Bounds& b = partBounds_[i];
        const size_t end = std::min(indices.size(), size_t(p.firstIndex) + p.indexCount);
        for (size_t k = p.firstIndex; k < end; ++k)
            if (indices[k] < vertices.size()) b.Encapsulate(vertices[indices[k]].position);
        // The mesh's box includes pivots: a part spanning -1 to 1 with pivot 3 adds 2 to 4.
        if (!b.empty()) bounds_.Encapsulate(Bounds{b.min + p.pivot, b.max + p.pivot});
        partClosed_[i] = IsClosed(p, b);
    }
    boundsVersion_ = version_;
}

// Without parts, the whole index list acts as one part and `i` is ignored; otherwise `i` must be
// in range.
MeshPart Mesh::part(size_t i) const {
    if (parts.empty()) return MeshPart{name, 0, uint32_t(indices.size()), glm::vec3(0.0f)};
    return parts[i];
}

void Mesh::SetColor(uint32_t color) {
    for (MeshVertex& v : vertices) v.color = color;
    MarkChanged();
}

// Red takes the lowest byte and values round to nearest: (1, 0.5, 0, 1) gives 0xFF0080FF.
uint32_t Mesh::PackColor(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace engine
