#pragma once
// SkinnedMeshRenderer: draws a mesh whose parts follow bones: part i is drawn at the world
// transform of the bone named like it, found under `rootBone` (this object when empty). Bones
// are plain child objects, so an Animator or game code turns them to animate the mesh.
//
// Swapping the shared mesh (a character skin) rebinds the bones by name. With
// `createMissingBones`, bones the mesh names but the object lacks are made as child objects in
// the mesh's part tree, placed at the parts' pivots. Parts without a bone are drawn at
// renderer * translate(pivot), like a MeshRenderer would.

#include "engine/content/FieldTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

    const MeshPtr& sharedMesh() const { return mesh_; }
    /// Replaces the mesh and rebinds the bones (at once when live, else when it wakes).
    void SetSharedMesh(MeshPtr mesh);
    Ref<Transform> rootBone;
    bool createMissingBones = true;
    /// The bone of each part (empty Ref = drawn at its pivot).
    const std::vector<Ref<Transform>>& bones() const { return bones_; }

    /// Content: the mesh file loaded when the renderer wakes without a mesh.
    AssetPath meshFile;

    void Collect(DrawList& list, const RenderView& view) override;
    /// Every part's box at its bone; bones move on their own, so this is asked every frame.
    bool WorldBounds(Bounds& out) override;
    static const FieldTable& Fields();

protected:
    void Awake() override;

private:
    void BindBones();
    MeshPtr mesh_;
    std::vector<Ref<Transform>> bones_;
};

}  // namespace engine
