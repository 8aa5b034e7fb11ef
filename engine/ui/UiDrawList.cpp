/*
 * Collects quads as indexed triangles, starting a new batch whenever the texture differs from the
 * previous quad's. Textures A, A, B, A give three batches, because merging the last A would break
 * draw order.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::Add(const UiTexture& texture, const UiQuad& q) {
    if (batches_.empty() || !(batches_.back().texture == texture))
        batches_.push_back({texture, uint32_t(indices_.size()), 0});
    // The second quad starts at vertex 4 and adds indices 4, 5, 6, 4, 6, 7.
    uint32_t base = uint32_t(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({q.corners[i], q.uv[i], q.local[i], q.color, q.color2, q.params, q.fill});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    batches_.back().indexCount += 6;
}

}  // namespace engine
