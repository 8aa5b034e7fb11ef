#pragma once
// HandleRemap: while a template tree is being copied, handles that point into the original tree
// are translated to the handles reserved for the copies. `Ref<T>` copies and `Object` copies
// consult the active remap, so references inside a template follow it into every instance
// without each component listing its reference fields.

#include "engine/scene/Object.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

class HandleRemap {
public:
    /// Reserves a fresh handle for the copy of `original`. Call before Activate().
    void Reserve(Handle original);
    /// Makes this remap the one that copies consult, until Deactivate().
    void Activate();
    void Deactivate();
    void Clear() { pairs_.clear(); sorted_ = true; }

    /// The copy's handle for `original`, or `original` itself when it lies outside the tree.
    Handle Map(Handle original) const;
    /// Releases reserved handles that were never bound (a copy that failed half way).
    void ReleaseUnbound();

    static const HandleRemap* Active() { return active_; }
    /// What a copied handle becomes under the active remap (identity when none is active).
    static Handle Apply(Handle h) { return active_ ? active_->Map(h) : h; }

private:
    std::vector<std::pair<Handle, Handle>> pairs_;  // original -> copy, sorted by original index
    bool sorted_ = true;
    static thread_local const HandleRemap* active_;
};

}  // namespace engine
