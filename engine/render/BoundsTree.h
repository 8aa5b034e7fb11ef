#pragma once
// BoundsTree: a bounding-volume hierarchy over boxes that do not move, for finding the ones a
// frustum can see without testing every box. Built in one go (median splits on the longest axis,
// up to kLeafSize boxes a leaf, nodes in depth-first order); items are then only ever removed,
// which leaves a hole, until the next Build. The owner decides when to rebuild.
//
// Query cost follows what is seen: a node wholly inside the frustum hands over its items
// without testing them, one wholly outside is skipped with everything under it.
// Steady state allocates nothing: Build and Query reuse their storage.

#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"

#include <cstdint>
#include <vector>

namespace engine {

class BoundsTree {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kLeafSize = 4;

    struct Item {
        Bounds bounds;
        uint32_t id;  // the owner's number for the box; at most one item per id
    };

    /// Replaces the tree with one over `items` (which it reorders).
    void Build(std::vector<Item>& items);
    /// Takes the item of `id` out (it is no longer reported). No-op when not in the tree.
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < slotOf_.size() && slotOf_[id] != kNone; }
    /// Items in the tree.
    size_t size() const { return live_; }
    /// Holes left by Remove since the last Build.
    size_t removed() const { return items_.size() - live_; }
    /// The box round every item at the last Build (empty for an empty tree).
    Bounds bounds() const { return nodes_.empty() ? Bounds{} : nodes_[0].bounds; }

    /// Appends to `out` the id of every item whose box is not wholly outside `frustum`.
    void Query(const Frustum& frustum, std::vector<uint32_t>& out) const;

private:
    struct Node {
        Bounds bounds;
        uint32_t first = 0;   // items [first, first + count) lie under this node
        uint32_t count = 0;
        uint32_t right = 0;   // index of the right child; the left one follows this node; 0 = leaf
    };
    uint32_t BuildNode(std::vector<Item>& items, uint32_t first, uint32_t count);
    void Emit(uint32_t first, uint32_t count, std::vector<uint32_t>& out) const;

    std::vector<Node> nodes_;
    std::vector<Bounds> boxes_;    // item boxes in tree order
    std::vector<uint32_t> items_;  // item ids in tree order; kNone where removed
    std::vector<uint32_t> slotOf_; // id -> index in items_, or kNone
    size_t live_ = 0;
    mutable std::vector<std::pair<uint32_t, unsigned>> stack_;  // node, planes still straddled
};

}  // namespace engine
