#pragma once
// Renderer: the base of every component that draws (mesh renderers, skinned meshes, particles,
// world text). It holds the renderer's materials and takes part in the frame's draw list while
// it is enabled on an active object.
//
// Materials, shared and own:
//   - sharedMaterial(s): the assets as assigned. Editing one changes every renderer using it.
//   - material(): this renderer's own instance. The first call copies the shared material and
//     puts the copy in its slot; later calls return the same copy. Editing it changes only this
//     renderer. A copy of the renderer (Instantiate) points at the same material but does not
//     own it, so its first material() call makes its own copy too.

#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Bounds;
class DrawList;
struct RenderView;

class Renderer : public Component {
public:
    /// The material of slot 0 (never null: the default white material until one is set).
    const MaterialPtr& sharedMaterial() const { return materials_[0]; }
    void SetSharedMaterial(MaterialPtr material);
    /// Replaces every slot; an empty list leaves one slot with the default material.
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    /// This renderer's own material of slot `slot` (made on first call, see above).
    Material& material(size_t slot = 0);
    /// True once material(slot) made this renderer's own copy (and no shared one was set since).
    bool hasOwnMaterial(size_t slot = 0) const { return slot < owned_.size() && owned_[slot]; }

    /// Content: material files for the slots; they replace the shared materials when the
    /// renderer wakes (once: copies keep whatever their original had by then).
    std::vector<const MaterialAsset*> materialAssets;

    /// Adds this renderer's draws for `view`. Called by RenderSystem for each pass of a drawn
    /// frame that can see the renderer (the camera's, the shadow casters').
    virtual void Collect(DrawList& list, const RenderView& view) = 0;
    /// Sets `out` to the world box round everything Collect would draw now. False when the
    /// renderer cannot tell; it is then never culled. (The default.)
    virtual bool WorldBounds(Bounds& out);
    /// True when the world bounds change only when the transform moves (or BoundsChanged is
    /// called): the renderer is then only re-bounded on a move. Otherwise it is every frame.
    virtual bool boundsFollowTransform() const { return false; }

protected:
    Renderer();
    Renderer(const Renderer& other);
    /// Applies `materialAssets`. Subclasses that override Awake call this first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The material drawn for part `part`: its slot, or the last slot when there are fewer.
    const Material& MaterialFor(size_t part) const {
        return *materials_[part < materials_.size() ? part : materials_.size() - 1];
    }
    /// Tells the culling that WorldBounds changed without a move (a new mesh).
    void BoundsChanged();

private:
    friend class RendererCulling;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
    uint32_t cullId_ = UINT32_MAX;  // entry in RenderSystem's culling while registered
    bool assetsApplied_ = false;
};

}  // namespace engine
