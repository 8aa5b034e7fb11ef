#pragma once
// UITutoHand: the virtual stick's tutorial motion. While enabled it moves its object (the hand)
// around its laid-out place in a slow figure of eight, on real time, so the hand keeps moving on
// a paused start screen. Disabling it puts the hand back where it was laid out.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Vorrel {

class UITutoHand : public engine::Component {
public:
    /// Half extents of the figure, in canvas units.
    glm::vec2 amplitude{160.0f, 80.0f};
    /// Seconds per loop.
    float period = 2.0f;

    static const engine::FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    glm::vec2 home_{0.0f};
    double startedAt_ = 0.0;
};

}  // namespace Vorrel
