#pragma once
// MeshRenderer: draws a mesh at its object's transform, every part at its pivot, part i with
// material slot i (or the last slot).

#include "engine/content/FieldTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Loads a mesh file named by a content path (placeholder and an error when it fails).
MeshPtr LoadContentMesh(const AssetPath& file);

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

    /// The drawn mesh (shared); null draws nothing.
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh);
    /// Content: where the mesh comes from when the renderer wakes without one: a mesh file
    /// (content path) or else a primitive.
    AssetPath meshFile;
    PrimitiveType primitive = PrimitiveType::None;

    void Collect(DrawList& list, const RenderView& view) override;
    /// The mesh's bounds through the world matrix; they follow the transform.
    bool WorldBounds(Bounds& out) override;
    bool boundsFollowTransform() const override { return true; }
    static const FieldTable& Fields();

protected:
    void Awake() override;

private:
    /// The mesh or the stand-in (Mesh::lods) its size on screen calls for.
    const Mesh& DrawnMesh(const glm::mat4& world, const RenderView& view) const;

    MeshPtr mesh_;
};

}  // namespace engine
