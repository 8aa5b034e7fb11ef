#include "board/PoppedBubbleState.h"

#include "board/Bubble.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

glm::vec3 PositionOf(const engine::Ref<Bubble>& ref) {
    const Bubble* b = ref.Get();
    // A bubble destroyed under the state (a level rebuilt mid-run) is never near anything.
    return b ? b->transform().position() : glm::vec3(INFINITY);
}

bool Near(const glm::vec3& a, const glm::vec3& b, float distance) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) <= distance * distance;
}

}  // namespace

void PoppedBubbleState::Resync() {
    // The positions follow the lists at their ends (the board appends the first bubble of a run
    // by hand; tools may drop the last): only what changed there is measured again.
    const size_t run = bubbles.empty() ? 0 : bubbles.size() - 1;  // the newest is added after
    if (runPositions_.size() > run) runPositions_.resize(run);
    while (runPositions_.size() < run) runPositions_.push_back(PositionOf(bubbles[runPositions_.size()]));
    if (oldPositions_.size() > oldList.size()) oldPositions_.resize(oldList.size());
    while (oldPositions_.size() < oldList.size()) oldPositions_.push_back(PositionOf(oldList[oldPositions_.size()]));
}

std::span<const engine::Ref<Bubble>> PoppedBubbleState::AddPopBubble(Bubble& bubble, Closed* closed) {
    if (closed) *closed = Closed::None;
    bubbles.emplace_back(&bubble);
    Resync();
    const glm::vec3 position = bubble.transform().position();
    runPositions_.push_back(position);
    const size_t n = bubbles.size();
    // Squared distances compare the same as distances for a non-negative limit; a negative or
    // NaN limit is near nothing, as the plain distance test would say.
    const float limit = distanceToCloseLoop;
    if (n <= 12 || !(limit >= 0.0f)) return {};
    for (size_t i = 0; i < n - 10; ++i) {
        if (Near(runPositions_[i], position, limit)) {
            if (closed) *closed = Closed::Run;
            return std::span<const engine::Ref<Bubble>>(bubbles).subspan(i);
        }
    }
    for (const glm::vec3& old : oldPositions_) {
        if (Near(old, position, limit)) {
            if (closed) *closed = Closed::Old;
            return bubbles;
        }
    }
    return {};
}

void PoppedBubbleState::Reset() {
    loopStarted = true;
    oldList.insert(oldList.end(), bubbles.begin(), bubbles.end());
    oldPositions_.insert(oldPositions_.end(), runPositions_.begin(), runPositions_.end());
    bubbles.clear();
    runPositions_.clear();
    Resync();
}
