/*
 * Gathers a frame's meshes and glyphs into batches of instances that can be drawn together, then
 * orders the batches. Begin empties the batches but keeps their storage, Add and AddGlyph append
 * instances, and Finish sorts and fills `ordered_`. That list points into `batches_`, so nothing
 * may be added between Finish and its use. Parent matrices are cached until the next Begin, so
 * transforms must not move in between.
 */
#include "engine/render/DrawList.h"

#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tuple>

namespace engine {

namespace {
// The material's colour is not compared: colour is stored per instance, so differently coloured
// objects share a batch.
bool Matches(const DrawBatch& b, const Mesh& mesh, uint32_t part, const Material& m, DrawnFaces faces,
             const GlyphAtlas* atlas) {
    return b.meshId == mesh.id() && b.part == part && b.shader == m.shader && b.renderQueue == m.renderQueue &&
           b.transparent == m.isTransparent() && b.faces == faces && b.atlas == atlas;
}
// Blended parts keep both faces: the far side shows through the near one.
DrawnFaces FacesFor(const Mesh& mesh, uint32_t part, const Material& m, const glm::mat4& model) {
    // Only an opaque, closed part can drop its back faces, since its own front hides them.
    if (m.isTransparent() || m.shader == ShaderKind::Text || !mesh.partClosed(part)) return DrawnFaces::Both;
    // The determinant's sign tells whether the matrix mirrors. A scale of (-1, 1, 1) gives -1 and
    // turns the triangle winding round.
    const float det = glm::dot(glm::cross(glm::vec3(model[0]), glm::vec3(model[1])), glm::vec3(model[2]));
    return det < 0.0f ? DrawnFaces::FrontMirrored : DrawnFaces::Front;
}
// Translation * rotation * scale written out, without the two matrix products.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // acts before rotation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}
}  // namespace

// Climbs to the root through ParentMatrix. Only parents are cached, so siblings share the work and
// childless objects take no slots.
glm::mat4 DrawList::WorldMatrix(const Transform& t) {
    const Transform* parent = t.parent();
    return parent ? ParentMatrix(*parent) * LocalMatrix(t) : LocalMatrix(t);
}

const glm::mat4& DrawList::ParentMatrix(const Transform& t) {
    // Each address has one possible slot, and its low bits are dropped because alignment makes
    // them vary little. The stored pointer tells a hit from another transform in the same slot.
    CachedMatrix& slot = matrixCache_[(reinterpret_cast<uintptr_t>(&t) >> 4) % kMatrixCacheSize];
    if (slot.transform != &t) {
        // Held by value, because an ancestor may land in this same slot during the call. Writing
        // afterwards leaves this transform as the slot's owner.
        glm::mat4 m = WorldMatrix(t);  // may reuse (and evict) other slots on the way up
        CachedMatrix& again = matrixCache_[(reinterpret_cast<uintptr_t>(&t) >> 4) % kMatrixCacheSize];
        again.transform = &t;
        again.matrix = m;
        return again.matrix;
    }
    return slot.matrix;
}

void DrawList::Begin(const glm::vec3& eye, const glm::vec3& forward) {
    eye_ = eye;
    forward_ = forward;
    // Batches of meshes no longer drawn would pile up over a long run; drop the idle ones now
    // and then (this is the only place a batch's storage is freed).
    if (batches_.size() > 256)
        std::erase_if(batches_, [](const DrawBatch& b) { return b.instances.empty(); });
    for (DrawBatch& b : batches_) {
        // Clearing keeps the capacity, so a batch that comes back next frame need not allocate
        // again.
        b.instances.clear();
        b.depths.clear();
    }
    ordered_.clear();
    instanceCount_ = 0;
    // The erase above may have shifted the indices, so the remembered batch starts over.
    lastBatch_ = 0;
    // Transforms may have moved since the last frame, and a freed address may now belong to
    // another one.
    for (CachedMatrix& c : matrixCache_) c.transform = nullptr;
}

DrawBatch& DrawList::FindBatch(const Mesh& mesh, uint32_t part, const Material& material, DrawnFaces faces,
                               const GlyphAtlas* atlas) {
    // Renderers of one kind tend to come in runs, so the last batch is tried first.
    if (lastBatch_ < batches_.size() && Matches(batches_[lastBatch_], mesh, part, material, faces, atlas))
        return batches_[lastBatch_];
    for (size_t i = 0; i < batches_.size(); ++i)
        if (Matches(batches_[i], mesh, part, material, faces, atlas)) {
            lastBatch_ = i;
            return batches_[i];
        }
    // Growing the vector can move the batches, so a reference returned earlier must not be used
    // after this call.
    DrawBatch& b = batches_.emplace_back();
    b.meshId = mesh.id();
    b.part = part;
    b.shader = material.shader;
    b.renderQueue = material.renderQueue;
    b.transparent = material.isTransparent();
    b.faces = faces;
    b.atlas = atlas;
    lastBatch_ = batches_.size() - 1;
    return b;
}

void DrawList::AddGlyph(const GlyphAtlas& atlas, const Material& material, const glm::mat4& model,
                        const glm::vec4& color, const glm::vec4& uvRect) {
    const Mesh& quad = *PrimitiveMesh::Get(PrimitiveType::Quad);
    // The atlas is part of the batch key, so glyphs from different atlases are never mixed in one
    // batch.
    DrawBatch& b = FindBatch(quad, 0, material, DrawnFaces::Both, &atlas);
    if (b.instances.empty()) {
        b.mesh = &quad;
        b.firstIndex = 0;
        b.indexCount = uint32_t(quad.indices.size());
    }
    b.instances.push_back({model, color, uvRect});
    // Depth is measured along the view direction, not as straight distance. With the eye at the
    // origin looking along +z, a model at (3, 0, 10) has depth 10. One entry per instance keeps
    // both arrays in step.
    if (b.transparent) b.depths.push_back(glm::dot(glm::vec3(model[3]) - eye_, forward_));
    ++instanceCount_;
}

void DrawList::Add(const Mesh& mesh, uint32_t part, const Material& material, const glm::mat4& model,
                   const glm::vec4& color) {
    // The chosen faces are part of the key, so mirrored and unmirrored copies of a mesh go to
    // separate batches.
    DrawBatch& b = FindBatch(mesh, part, material, FacesFor(mesh, part, material, model));
    if (b.instances.empty()) {
        // The mesh may have been edited or replaced since the batch was last used.
        MeshPart p = mesh.part(part);
        b.mesh = &mesh;
        b.firstIndex = p.firstIndex;
        b.indexCount = p.indexCount;
    }
    b.instances.push_back({model, color, glm::vec4(0.0f)});
    if (b.transparent) b.depths.push_back(glm::dot(glm::vec3(model[3]) - eye_, forward_));
    ++instanceCount_;
}

void DrawList::SortBackToFront(DrawBatch& b) {
    const size_t n = b.instances.size();
    sortScratch_.clear();
    // Small depth and index pairs are sorted instead of the instances, and each instance is then
    // copied once into place.
    for (size_t i = 0; i < n; ++i) sortScratch_.emplace_back(b.depths[i], uint32_t(i));
    std::sort(sortScratch_.begin(), sortScratch_.end(), [](auto& a, auto& c) { return a.first > c.first; });
    instanceScratch_.clear();
    for (auto& [depth, i] : sortScratch_) instanceScratch_.push_back(b.instances[i]);
    // The swap hands the old array to the scratch vector, whose storage serves the next sort.
    b.instances.swap(instanceScratch_);
    for (size_t i = 0; i < n; ++i) b.depths[i] = sortScratch_[i].first;
}

size_t DrawList::triangleCount(bool castersOnly) const {
    // Counts from `ordered_`, so the result is 0 between Begin and Finish. Ten instances of a part
    // with 36 indices make 120 triangles.
    size_t n = 0;
    for (const DrawBatch* b : ordered_)
        if (!castersOnly || CastsShadow(*b)) n += b->instances.size() * (b->indexCount / 3);
    return n;
}

void DrawList::Finish() {
    ordered_.clear();
    for (DrawBatch& b : batches_) {
        // Batches left from earlier frames may have no instances now, and a part without indices
        // has nothing to draw.
        if (b.instances.empty() || b.indexCount == 0) continue;
        // Blended instances are sorted within their batch only. The order between batches comes
        // from the key below.
        if (b.transparent) SortBackToFront(b);
        ordered_.push_back(&b);
    }
    std::sort(ordered_.begin(), ordered_.end(), [](const DrawBatch* a, const DrawBatch* b) {
        // The queue decides first, then opaque before blended, as false sorts below true. The
        // remaining keys put batches with the same shader and mesh next to each other.
        return std::tie(a->renderQueue, a->transparent, a->shader, a->meshId, a->part, a->faces, a->atlas) <
               std::tie(b->renderQueue, b->transparent, b->shader, b->meshId, b->part, b->faces, b->atlas);
    });
}

}  // namespace engine
