#pragma once
// UIIdleAnimation: makes a text label pulse by animating its transparency. Each frame the curve
// is read at the game time in seconds (its own wrap mode repeats it), folded into 0..1 with a
// ping-pong of length 1, and written as the label's alpha; the label's colour is otherwise the
// one it had on creation.

#include "engine/content/Curve.h"
#include "engine/content/FieldTable.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

#include <glm/vec4.hpp>

namespace Vorrel {

class UIIdleAnimation : public engine::Component {
public:
    /// Alpha against game time; an empty curve gives 0 everywhere.
    engine::Curve curve;
    /// The label to animate (a UI label first, else a world-space text); neither: nothing happens.
    engine::Ref<engine::Label> textToBlink;
    engine::Ref<engine::WorldText> richTextToBlink;
    /// The label's colour as of creation; its alpha is rewritten every frame.
    glm::vec4 textColor{1.0f};

    /// v folded into 0..1: 1 - |w - 1| with w = v - 2 floor(v / 2) (0.3 -> 0.3, 1.4 -> 0.6).
    static float PingPong01(float v);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Vorrel
