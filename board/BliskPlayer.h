#pragma once
// BliskPlayer: the avatar that pops bubbles, a joystick humanoid with a pop colour. A board bubble
// that this player's own collider (its character mover) enters pops in `bubbleColor`; the maze's
// bubbles recognise their avatar by the same mark.
//
// Lifecycle (the rest is the humanoid's, unchanged):
//   Awake   the humanoid's creation step, then becomes Instance
//   Start   subscribes the four touch handlers (enter, drag, release, start moved); unlike the
//           humanoid it does not make itself the demo camera's target
//
// It bears the BubblePopper mark, so it pops maze bubbles as well.

#include "board/BubblePopper.h"
#include "demo/HumanoidePlayer.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"

#include <glm/vec4.hpp>

namespace Vorrel {

class BliskPlayer : public Demo::HumanoidePlayer, public BubblePopper {
public:
    static engine::Ref<BliskPlayer> Instance;

    /// The colour this player pops board bubbles in (default the engine's standard yellow).
    glm::vec4 bubbleColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    const glm::vec4& BubbleColor() const { return bubbleColor; }

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    bool created_ = false;
};

}  // namespace Vorrel
