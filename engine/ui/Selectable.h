#pragma once
// Selectable: the base of UI controls that react to touches (Button, Toggle, Joystick).
//
// A touch presses the control when the top-most raycast-target graphic under the finger belongs
// to it (is on its object or below it, with no other control in between) and the control is
// interactable. The control then gets, for that finger only:
//   PointerDown once, PointerDrag on every frame the finger moved, PointerUp once when the finger
//   lifts (`inside`: it lifted over the same control) or the touch is cancelled (inside false).
// Disabling the control (or hiding its object) lets go of every finger holding it.
// While pressed, the control draws its target graphic tinted with `pressedColor` and its subtree
// scaled by `pressedScale` about its pivot; when not interactable, tinted with `disabledColor`.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Graphic;
class FieldTable;

/// A finger as a control sees it.
struct UiPointer {
    int fingerId = 0;
    glm::vec2 screenPosition{0.0f};  ///< pixels, origin bottom-left
    glm::vec2 localPosition{0.0f};   ///< in the control's own rect space (pivot at the origin)
};

class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic the state colours tint; empty: the graphic on this object.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.94f;

    /// A finger is holding the control down.
    bool pressed() const { return presses_ > 0; }
    /// Interactable, live, and no canvas group above forbids it.
    bool IsInteractable() const;

    /// The tint for the current state.
    glm::vec4 StateColor() const;
    /// The graphic StateColor() applies to, or null.
    const Graphic* tintTarget() const;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    virtual void PointerDown(const UiPointer& /*pointer*/) {}
    virtual void PointerDrag(const UiPointer& /*pointer*/) {}
    virtual void PointerUp(const UiPointer& /*pointer*/, bool /*inside*/) {}
    void OnDisable() override;

private:
    friend class UiSystem;
    int presses_ = 0;  // fingers holding it
};

}  // namespace engine
