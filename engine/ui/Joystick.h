#pragma once
// Joystick: an on-screen stick. The finger that presses the stick's rect drags the handle; the
// stick reports where, as horizontal and vertical values in -1..1:
//   offset = finger - centre of the stick's rect, radius = handleRange x half the rect's smaller side
//   input  = offset / radius, limited to length 1 (the handle stops on the circle's edge)
//   value  = input, or (0, 0) while the input is shorter than `deadZone`
// The handle (a child RectTransform anchored at the stick's centre) shows the input. Lifting
// the finger recentres the handle and zeroes the values.

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
struct EnumTable;

enum class JoystickAxes { Both, Horizontal, Vertical };
const EnumTable& EnumNames(JoystickAxes);

class Joystick final : public Selectable {
public:
    Ref<RectTransform> handle;
    /// Handle travel as a fraction of half the rect's smaller side.
    float handleRange = 1.0f;
    /// Input lengths below this (0..1) read as 0.
    float deadZone = 0.0f;
    JoystickAxes axes = JoystickAxes::Both;

    Joystick() { pressedScale = 1.0f; }

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    glm::vec2 direction() const { return value_; }

    static const FieldTable& Fields();

protected:
    void PointerDown(const UiPointer& pointer) override { Track(pointer.localPosition); }
    void PointerDrag(const UiPointer& pointer) override { Track(pointer.localPosition); }
    void PointerUp(const UiPointer& pointer, bool inside) override;
    void OnDisable() override;

private:
    void Track(glm::vec2 local);
    void Release();
    glm::vec2 value_{0.0f};
};

}  // namespace engine
