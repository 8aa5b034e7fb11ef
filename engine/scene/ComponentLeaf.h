#pragma once
// ComponentLeaf<T>: what a component of class T is made as (by AddComponent<T>, the content
// loader and Instantiate), a final class adding nothing to T. Knowing that every component of a
// run on the update list is exactly this class, the world calls T::Update directly, without a
// virtual call, so a run of one class's components costs about its memory; the compiler may
// inline the hook into the loop.
//
// A final T is made as itself (nothing can derive from it), and its components are updated
// through the virtual call.

#include "engine/scene/Component.h"

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentLeaf final : public T {
public:
    using T::T;
    ComponentLeaf() = default;
    /// The copy Instantiate makes of `original` (itself made as a leaf).
    explicit ComponentLeaf(const T& original) : T(original) {}

    /// Calls Update on the components list[begin, end), all leaves of T, skipping holes. Reads
    /// the list afresh for each one: an Update may add to it, or leave holes further on.
    static void RunUpdates(std::vector<Component*>& list, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (Component* c = list[i]) static_cast<ComponentLeaf*>(c)->T::Update();
    }
};

}  // namespace engine
