#pragma once
// RendererCulling: every live renderer with its world bounds, arranged so that a frustum finds
// the ones it can see without touching the others. Owned by RenderSystem.
//
// Renderers are in one of three places:
//   - the tree: renderers whose bounds follow their transform (mesh renderers) and that have not
//     moved for kSettleFrames frames; found through the BoundsTree
//   - the loose list: those that moved lately (or are new), and renderers whose bounds move on
//     their own (particles, bones, text), which are re-bounded every frame; tested one by one
//   - unbounded ones (WorldBounds says false) sit in the loose list and are always seen
// A move reaches the culling through the transform's Render move queue (Transform::SetTracked),
// so a still renderer costs nothing per frame. A mesh edit anywhere (Mesh::editCount) re-bounds
// every renderer once. The tree is rebuilt when enough loose renderers have settled, or when
// removals have left it mostly holes.
//
// Steady state allocates nothing.

#include "engine/render/Bounds.h"
#include "engine/render/BoundsTree.h"
#include "engine/render/Frustum.h"

#include <cstdint>
#include <vector>

namespace engine {

class Renderer;
class World;

class RendererCulling {
public:
    /// Frames a renderer stays still before it may join the tree.
    static constexpr uint32_t kSettleFrames = 30;
    /// Settled loose renderers that make a rebuild worth it (or an eighth of the tree, if more).
    static constexpr size_t kRebuildAtLeast = 32;

    void Add(Renderer& r);
    void Remove(Renderer& r);
    /// Asks for the renderer's bounds again at the next Update (its mesh was replaced).
    void BoundsChanged(Renderer& r);
    /// Takes the renderers whose transforms moved since the last call (World's Render queue).
    void TakeMoves(World& world);
    /// Brings bounds up to date and maintains the tree; call once a drawn frame, before queries.
    void Update();

    /// Appends every renderer not wholly outside `frustum` (unbounded ones always): first those
    /// in the tree (still for kSettleFrames frames; they leave it when they move), then the
    /// others. Returns how many came from the tree.
    size_t Query(const Frustum& frustum, std::vector<Renderer*>& out) const;
    /// Appends every live renderer.
    void All(std::vector<Renderer*>& out) const;
    /// The box round every bounded renderer (as of the last Update; may be a little large).
    const Bounds& sceneBounds() const { return sceneBounds_; }

    size_t size() const { return count_; }
    size_t treeSize() const { return tree_.size(); }

private:
    enum class Place : uint8_t { Free, Tree, Loose };
    struct Entry {
        Renderer* renderer = nullptr;
        Bounds bounds;
        uint32_t lastMoved = 0;
        uint32_t looseIndex = UINT32_MAX;
        Place place = Place::Free;
        bool bounded = false;
        bool follows = false;  // bounds change only when the transform or mesh does
        bool dirty = false;
    };
    void Rebound(uint32_t id);
    void MarkDirty(uint32_t id);
    void AddLoose(uint32_t id);
    void RemoveLoose(uint32_t id);
    void MaybeRebuild();

    std::vector<Entry> entries_;  // by Renderer::cullId_
    std::vector<uint32_t> free_;
    std::vector<uint32_t> loose_;
    std::vector<uint32_t> dirty_;
    std::vector<BoundsTree::Item> buildScratch_;
    mutable std::vector<uint32_t> queryScratch_;
    BoundsTree tree_;
    Bounds sceneBounds_;
    uint64_t meshEdits_ = 0;
    uint32_t frame_ = kSettleFrames;  // so that renderers present from the start settle at once
    size_t count_ = 0;
    size_t unbounded_ = 0;
};

}  // namespace engine
