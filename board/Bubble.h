#pragma once
// Bubble: one poppable bubble of the bubble board. It pops once, when a live BliskPlayer's own
// collider enters its trigger or when the board's flood fill reaches it, and stays popped.
//
// A pop, in order: the `pop` part is pressed in (local y scale to -1, out-back), the bubble's own
// material takes the pop colour, the particles play, a Selection haptic is asked for, `popped` is
// set, and only for a player's pop `OnPopped` is raised (so the fill never feeds loop tracking).
//
// The board stores each bubble's cell when it builds the grid, so the fill finds neighbours
// without searching; a bubble made outside a board has no cell (column and row are -1).

#include "engine/content/FieldTable.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

class Bubble;

/// Raised with the bubble that a player popped and the colour it popped with.
using BubbleEvent = engine::Event<Bubble&, const glm::vec4&>;

class Bubble : public engine::Component {
public:
    /// The part pressed in by a pop (its local y scale is tweened to -1).
    engine::Ref<engine::Transform> pop;
    /// The visible body; its local scale is the bubble's size.
    engine::Ref<engine::Transform> visual;
    /// Takes the pop colour on its own material instance.
    engine::Ref<engine::Renderer> bubbleRenderer;
    /// Played once by a pop.
    engine::Ref<engine::ParticleSystem> particles;
    /// Seconds of both pop tweens.
    float timeForPop = 0.8f;
    /// Set by the first pop; never reset.
    bool popped = false;
    /// Raised by a player's pop, not by the fill's.
    BubbleEvent OnPopped;

    bool Popped() const { return popped; }
    /// The local scale of `visual` (zero when the template has none).
    glm::vec3 Size() const;
    /// Pops now. It does not test `popped`: callers do. The pop sound plays at `pitchScale` (a
    /// flood's later waves sound higher).
    void Pop(const glm::vec4& color, bool byFill, float pitchScale = 1.0f);

    /// The cell the board put this bubble in; -1 when it is on no board.
    int column() const { return column_; }
    int row() const { return row_; }
    void SetCell(int column, int row) {
        column_ = column;
        row_ = row;
    }

    static const engine::FieldTable& Fields();

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int column_ = -1;
    int row_ = -1;
};
