#pragma once
// MeshRenderer: draws a mesh at its object's transform, every part at its pivot, part i with
// material slot i (or the last slot).

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

    /// The drawn mesh (shared); null draws nothing.
    MeshPtr mesh;

    void Collect(DrawList& list, const RenderView& view) override;
};

}  // namespace engine
