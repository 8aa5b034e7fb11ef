#pragma once
// BliskPlayer: the avatar that pops bubbles. Bubbles of the maze (and of the bubble board)
// recognise the avatar that pops them by this component on the entering collider's object. The
// maze avatar carries it disabled, purely as that marker: a disabled component does not steer.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace Vorrel {

class BliskPlayer : public engine::Component {
public:
    /// Colour the avatar pops board bubbles in (read as BubbleColor()).
    glm::vec4 bubbleColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    const glm::vec4& BubbleColor() const { return bubbleColor; }

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
