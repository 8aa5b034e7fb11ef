#pragma once
// Graphic: the base of every UI element that draws (Image, Label). One graphic per object.
// A graphic with `raycastTarget` catches touches over its rect: the top-most one under a finger
// decides which control (if any) the touch presses.

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// Where and how a graphic draws this frame, worked out by the UI system's walk.
struct UiDrawState {
    glm::mat4 canvasFromLocal{1.0f};  ///< the element's local space to canvas units
    Rect rect;                        ///< the element's rect in its local space
    glm::vec4 tint{1.0f};             ///< control state colour and group alpha, to multiply
    bool mirrored = false;            ///< laid out right to left: horizontal sides swap
};

class Graphic : public Component {
public:
    /// Straight-alpha RGBA; multiplied by the tint of a pressed or disabled control and by group alpha.
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    /// Appends this graphic's quads.
    virtual void Populate(UiDrawList& list, const UiDrawState& state) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
