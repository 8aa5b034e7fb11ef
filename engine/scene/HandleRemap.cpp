/*
 * Pairs each original handle with one reserved for its copy, and translates between them while a
 * tree is copied. The order is Reserve, Activate, copy, Deactivate, ReleaseUnbound.
 */
#include "engine/scene/HandleRemap.h"

#include <cassert>

namespace engine {

thread_local const HandleRemap* HandleRemap::active_ = nullptr;

void HandleRemap::Reserve(Handle original) {
    // The slot is taken but resolves to null until the copy binds itself.
    Handle copy = HandleTable::Get().Allocate(nullptr);
    if (!pairs_.empty() && pairs_.back().first.index > original.index) sorted_ = false;
    pairs_.emplace_back(original, copy);
}

void HandleRemap::Activate() {
    assert(active_ == nullptr && "template copies do not nest");
    if (!sorted_) {
        // Map's binary search needs this order.
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
        sorted_ = true;
    }
    active_ = this;
}

void HandleRemap::Deactivate() { active_ = nullptr; }

Handle HandleRemap::Map(Handle original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original.index,
                               [](const auto& p, uint32_t index) { return p.first.index < index; });
    // The generation must match too: a stale handle to a reused slot passes through unchanged.
    if (it != pairs_.end() && it->first == original) return it->second;
    return original;
}

void HandleRemap::ReleaseUnbound() {
    HandleTable& table = HandleTable::Get();
    for (auto& [original, copy] : pairs_) {
        if (table.Resolve(copy) == nullptr) table.Release(copy);
    }
}

}  // namespace engine
