#pragma once
// DrawList: one frame's draws, grouped into instanced batches. It knows nothing of OpenGL, so
// building it can be tested and measured without a context (the GL backend only submits it).
//
// A batch is every draw of the same mesh part with the same shader, render queue and blending;
// material colours travel per instance, so renderers with different materials (or their own
// material instances) of one shader still share a batch. Batches are ordered by render queue,
// then opaque before blended, then shader and mesh. Inside a blended batch instances are sorted
// back to front; blended instances of different batches are not interleaved.
//
// Steady state allocates nothing: batches and their instance arrays keep their capacity.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace engine {

class GlyphAtlas;

/// Per-instance data as the GPU reads it: model matrix, colour, and for text the glyph's atlas
/// rectangle (u0, v0 at the top edge, u1, v1 at the bottom) and outline (96 bytes).
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uvRect{0.0f};
};

/// Which faces of a batch's triangles are drawn. Back faces of a closed opaque part are hidden by
/// its front ones, so they are skipped; a mirroring world matrix (negative determinant) turns the
/// winding over, so mirrored draws go in their own batch with the front winding reversed.
enum class DrawnFaces : uint8_t { Both, Front, FrontMirrored };

struct DrawBatch {
    const Mesh* mesh = nullptr;  // valid for the frame the list was built in
    uint64_t meshId = 0;
    uint32_t part = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    ShaderKind shader = ShaderKind::Lit;
    int renderQueue = Material::kGeometryQueue;
    bool transparent = false;
    DrawnFaces faces = DrawnFaces::Both;
    const GlyphAtlas* atlas = nullptr;  // text batches: the glyph atlas to sample
    std::vector<InstanceData> instances;
    std::vector<float> depths;  // view depth per instance; blended batches only
};

class Transform;

class DrawList {
public:
    /// Starts a frame seen from `eye` looking along `forward` (used for back-to-front sorting).
    void Begin(const glm::vec3& eye, const glm::vec3& forward);
    /// Adds one draw of part `part` of `mesh` with `material`, placed by `model`, coloured `color`
    /// (normally the material colour; particles pass their own).
    void Add(const Mesh& mesh, uint32_t part, const Material& material, const glm::mat4& model, const glm::vec4& color);
    void Add(const Mesh& mesh, uint32_t part, const Material& material, const glm::mat4& model) {
        Add(mesh, part, material, model, material.color);
    }
    /// Adds one glyph quad of `atlas` (a unit quad placed by `model`) at `uvRect` in the atlas.
    void AddGlyph(const GlyphAtlas& atlas, const Material& material, const glm::mat4& model, const glm::vec4& color,
                  const glm::vec4& uvRect);
    /// The world matrix of `t`, with the matrices of its ancestors cached for this frame (the
    /// scene does not move while the list is built). Much cheaper than walking the chain per draw.
    glm::mat4 WorldMatrix(const Transform& t);
    /// Orders the batches and sorts blended instances; call once after the last Add.
    void Finish();

    /// Non-empty batches in draw order (after Finish).
    std::span<const DrawBatch* const> batches() const { return ordered_; }
    size_t drawCalls() const { return ordered_.size(); }
    size_t instanceCount() const { return instanceCount_; }
    /// Triangles the batches draw (only those of batches that cast shadows when `castersOnly`).
    size_t triangleCount(bool castersOnly) const;
    /// True for batches the shadow pass draws: opaque, not text.
    static bool CastsShadow(const DrawBatch& b) { return !b.transparent && b.shader != ShaderKind::Text; }

private:
    DrawBatch& FindBatch(const Mesh& mesh, uint32_t part, const Material& material, DrawnFaces faces,
                         const GlyphAtlas* atlas = nullptr);
    void SortBackToFront(DrawBatch& b);

    const glm::mat4& ParentMatrix(const Transform& t);

    struct CachedMatrix {
        const Transform* transform = nullptr;
        glm::mat4 matrix;
    };
    static constexpr size_t kMatrixCacheSize = 256;  // direct-mapped by address
    std::vector<CachedMatrix> matrixCache_ = std::vector<CachedMatrix>(kMatrixCacheSize);
    std::vector<DrawBatch> batches_;
    std::vector<const DrawBatch*> ordered_;
    std::vector<std::pair<float, uint32_t>> sortScratch_;
    std::vector<InstanceData> instanceScratch_;
    size_t lastBatch_ = 0;
    size_t instanceCount_ = 0;
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
