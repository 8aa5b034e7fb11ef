/*
 * Groups fixed boxes into a binary tree and walks it to collect the ids a frustum may see. Build
 * reorders the items so that each node covers one contiguous range of `items_` and `boxes_`, while
 * `slotOf_` leads from an id back to its place there. Query works on a stack kept in the tree, so
 * two queries must not run on one tree at the same time.
 */
#include "engine/render/BoundsTree.h"

#include <algorithm>
#include <cassert>

namespace engine {

void BoundsTree::Build(std::vector<Item>& items) {
    nodes_.clear();
    boxes_.clear();
    items_.clear();
    for (uint32_t& s : slotOf_) s = kNone;
    live_ = items.size();
    if (items.empty()) return;
    BuildNode(items, 0, uint32_t(items.size()));
    // Slots are assigned only after BuildNode has put the items in their final order.
    for (size_t i = 0; i < items.size(); ++i) {
        const uint32_t id = items[i].id;
        // The table grows to the highest id, so its memory follows the largest id and not the item
        // count.
        if (id >= slotOf_.size()) slotOf_.resize(size_t(id) + 1, kNone);
        assert(slotOf_[id] == kNone && "one item per id");
        slotOf_[id] = uint32_t(i);
        boxes_.push_back(items[i].bounds);
        items_.push_back(id);
    }
}

uint32_t BoundsTree::BuildNode(std::vector<Item>& items, uint32_t first, uint32_t count) {
    const uint32_t index = uint32_t(nodes_.size());
    // Appended before its children, which puts the left child at index + 1. The recursion can move
    // the vector's storage, so the node is reached by index and not by reference.
    nodes_.emplace_back();
    Bounds box, centres;
    for (uint32_t i = first; i < first + count; ++i) {
        box.Encapsulate(items[i].bounds);
        centres.Encapsulate(items[i].bounds.centre());
    }
    nodes_[index].bounds = box;
    nodes_[index].first = first;
    nodes_[index].count = count;
    if (count <= kLeafSize) return index;
    // Split at the median of the centres along the axis they spread most on.
    const glm::vec3 spread = centres.max - centres.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Splitting by count leaves neither side empty, even when all centres coincide, so the
    // recursion ends. Five items become 2 and 3.
    const uint32_t half = count / 2;
    std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                     [axis](const Item& a, const Item& b) { return a.bounds.centre()[axis] < b.bounds.centre()[axis]; });
    BuildNode(items, first, half);
    const uint32_t right = BuildNode(items, first + half, count - half);
    nodes_[index].right = right;
    return index;
}

void BoundsTree::Remove(uint32_t id) {
    if (!Contains(id)) return;
    // Only the id is blanked. The node boxes stay as large as they were, which is still correct
    // for the remaining items.
    items_[slotOf_[id]] = kNone;
    slotOf_[id] = kNone;
    --live_;
}

void BoundsTree::Emit(uint32_t first, uint32_t count, std::vector<uint32_t>& out) const {
    for (uint32_t i = first; i < first + count; ++i)
        if (items_[i] != kNone) out.push_back(items_[i]);
}

void BoundsTree::Query(const Frustum& frustum, std::vector<uint32_t>& out) const {
    if (nodes_.empty()) return;
    stack_.clear();
    stack_.emplace_back(0u, Frustum::kAllPlanes);
    while (!stack_.empty()) {
        auto [index, mask] = stack_.back();
        stack_.pop_back();
        const Node& n = nodes_[index];
        if (frustum.Classify(n.bounds, mask) == Frustum::Side::Outside) continue;
        if (mask == 0) {  // wholly inside: everything under it is seen
            Emit(n.first, n.count, out);
            continue;
        }
        // Zero can mark a leaf because node 0 is the root and never a child.
        if (n.right == 0) {
            for (uint32_t i = n.first; i < n.first + n.count; ++i) {
                // Each box starts from the node's mask, since Classify may change the copy it is
                // given.
                unsigned m = mask;
                if (items_[i] != kNone && frustum.Classify(boxes_[i], m) != Frustum::Side::Outside)
                    out.push_back(items_[i]);
            }
            continue;
        }
        // The right child is pushed first so that the left is visited first, and ids come out in
        // tree order.
        stack_.emplace_back(n.right, mask);
        stack_.emplace_back(index + 1, mask);
    }
}

}  // namespace engine
