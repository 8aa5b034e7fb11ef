#pragma once
// PoppedBubbleState: the trail of one pop colour on the bubble board, and the test that tells
// when the trail has closed a loop.
//
//   run      the bubbles this colour popped since its last closed loop, in pop order
//   oldList  the bubbles of every earlier run, in pop order; it only grows
//
// A run must hold 13 bubbles before anything is tested. The newest bubble closes a loop on its
// own run when it comes within `distanceToCloseLoop` of a bubble at least ten places back (the
// oldest such bubble wins, so the loop is as large as it can be), or on an old trail when it comes
// that near any bubble of `oldList` (then the loop is the whole run).

#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <span>
#include <vector>

class Bubble;

class PoppedBubbleState {
public:
    enum class Closed { None, Run, Old };

    std::vector<engine::Ref<Bubble>> bubbles;
    std::vector<engine::Ref<Bubble>> oldList;
    bool loopStarted = false;
    float distanceToCloseLoop = 0.0f;

    /// Appends `bubble` to the run; returns the closed loop (a view into the run, valid until the
    /// next change of this state), or an empty span when no loop closed. `closed` tells on what.
    std::span<const engine::Ref<Bubble>> AddPopBubble(Bubble& bubble, Closed* closed = nullptr);
    /// Ends the current run (its bubbles join `oldList`) and starts a new, empty one.
    void Reset();

private:
    // Board bubbles never move, so each pop's position is kept beside the lists: a loop test is
    // then a walk over packed positions instead of one transform lookup per candidate. Kept in
    // step with `bubbles` and `oldList` (edits made by hand at their ends are followed).
    void Resync();
    std::vector<glm::vec3> runPositions_;
    std::vector<glm::vec3> oldPositions_;
};
