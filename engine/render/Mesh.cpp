#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), indices(other.indices), parts(other.parts),
      isPlaceholder(other.isPlaceholder), id_(NextMeshId()) {}

const Bounds& Mesh::bounds() const {
    if (boundsVersion_ != version_) UpdateBounds();
    return bounds_;
}

const Bounds& Mesh::partBounds(size_t i) const {
    if (boundsVersion_ != version_) UpdateBounds();
    return partBounds_[i < partBounds_.size() ? i : partBounds_.size() - 1];
}

void Mesh::UpdateBounds() const {
    const size_t n = partCount();
    partBounds_.assign(n, Bounds{});
    bounds_ = Bounds{};
    for (size_t i = 0; i < n; ++i) {
        const MeshPart p = part(i);
        Bounds& b = partBounds_[i];
        const size_t end = std::min(indices.size(), size_t(p.firstIndex) + p.indexCount);
        for (size_t k = p.firstIndex; k < end; ++k)
            if (indices[k] < vertices.size()) b.Encapsulate(vertices[indices[k]].position);
        if (!b.empty()) bounds_.Encapsulate(Bounds{b.min + p.pivot, b.max + p.pivot});
    }
    boundsVersion_ = version_;
}

MeshPart Mesh::part(size_t i) const {
    if (parts.empty()) return MeshPart{name, 0, uint32_t(indices.size()), glm::vec3(0.0f)};
    return parts[i];
}

void Mesh::AppendPart(const Mesh& other, const std::string& partName, const glm::vec3& pivot, uint32_t color) {
    // A mesh that had no explicit parts keeps its triangles as a first part.
    if (parts.empty() && !indices.empty()) parts.push_back(part(0));
    const uint32_t base = uint32_t(vertices.size());
    MeshPart p{partName, uint32_t(indices.size()), uint32_t(other.indices.size()), pivot};
    for (MeshVertex v : other.vertices) {
        v.color = color;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
    parts.push_back(std::move(p));
    MarkChanged();
}

void Mesh::SetColor(uint32_t color) {
    for (MeshVertex& v : vertices) v.color = color;
    MarkChanged();
}

uint32_t Mesh::PackColor(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace engine
