/*
 * Converts a finger position in the stick's local space into a limited input vector and moves the
 * handle to match. Press and drag both go through Track; lifting the finger or disabling the stick
 * goes through Release.
 */
#include "engine/ui/Joystick.h"

#include "engine/base/EnumTable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

const EnumTable& EnumNames(JoystickAxes) {
    static const EnumTable t{"JoystickAxes", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}}};
    return t;
}

void Joystick::Track(glm::vec2 local) {
    const RectTransform* self = GetComponent<RectTransform>();
    Rect r = self ? self->rect() : Rect{};
    float radius = std::min(r.width(), r.height()) * 0.5f * handleRange;
    glm::vec2 input(0.0f);
    // An empty rect or zero range leaves the input at zero instead of dividing by zero.
    if (radius > 0.0f) input = (local - r.center()) / radius;
    if (axes == JoystickAxes::Horizontal) input.y = 0.0f;
    if (axes == JoystickAxes::Vertical) input.x = 0.0f;
    // Measured after the unused axis is cleared: (3, 4) on a Horizontal stick gives 1, where
    // limiting first would give 0.6.
    float length = glm::length(input);
    if (length > 1.0f) input /= length, length = 1.0f;
    // Only the reported value honours the dead zone; the handle below still follows the input.
    value_ = length < deadZone ? glm::vec2(0.0f) : input;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(input * radius);
}

void Joystick::Release() {
    value_ = {0.0f, 0.0f};
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0.0f, 0.0f});
}

void Joystick::PointerUp(const UiPointer&, bool) { Release(); }

void Joystick::OnDisable() {
    Selectable::OnDisable();
    Release();
}

}  // namespace engine
