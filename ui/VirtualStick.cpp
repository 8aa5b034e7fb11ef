/*
 * Draws the stick's three states by writing alpha, positions and the hand's visibility straight to
 * the referenced objects; no state is stored, so the last call decides what is seen. Positions
 * arrive normalised and pass through ToCanvasUnits. InactiveStick is the common base: Init and
 * DisableAnimator both go through it.
 */
#include "ui/VirtualStick.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/UITutoHand.h"

#include <glm/geometric.hpp>

namespace Vorrel {

const engine::FieldTable& VirtualStick::Fields() {
    using F = engine::FieldsOf<VirtualStick>;
    static const engine::FieldTable table = F::Table({
        F::Member<&VirtualStick::virtualStick>("virtualStick"),
        F::Member<&VirtualStick::virtualStickTransform>("virtualStickTransform"),
        F::Member<&VirtualStick::canvasGroup>("canvasGroup"),
        F::Member<&VirtualStick::stickTransform>("stickTransform"),
        F::Member<&VirtualStick::animator>("animator"),
        F::Member<&VirtualStick::handTuto>("handTuto"),
    });
    return table;
}

glm::vec2 VirtualStick::ToCanvasUnits(glm::vec2 p) {
    engine::Engine* e = engine::Engine::Instance;
    // On a 1080 x 1920 screen the size is 1080 x 1920 units, so the rest position (0.5, 0.275)
    // becomes (540, 528). Without an engine the reference size stands in.
    const glm::vec2 size = e ? engine::Canvas::SizeFor(e->app().screenWidth, e->app().screenHeight)
                             : glm::vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
    return p * size;
}

void VirtualStick::ShowVirtualStick(bool show) {
    if (virtualStick) virtualStick->SetActive(show);
}

void VirtualStick::Init(bool showTuto) {
    // Rest comes first because it sets the alpha to 0.5; called after the tutorial lines it would
    // undo their full opacity.
    InactiveStick();
    if (!showTuto) return;
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (handTuto) handTuto->SetActive(true);
    if (animator) animator->SetEnabled(true);
}

void VirtualStick::DisableAnimator() {
    if (handTuto) handTuto->SetActive(false);
    if (animator) animator->SetEnabled(false);
    InactiveStick();
}

void VirtualStick::ActiveStick(glm::vec2 p) {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (virtualStickTransform) virtualStickTransform->SetAnchoredPosition(ToCanvasUnits(p));
}

void VirtualStick::MoveStick(glm::vec2 p) {
    if (!virtualStickTransform || !stickTransform) return;
    const glm::vec2 q = ToCanvasUnits(p);
    // The offset is measured from where the ring is now, so ActiveStick has to place the ring
    // before the knob is moved.
    const glm::vec2 b = virtualStickTransform->anchoredPosition();
    const float r = virtualStickTransform->size().x * 0.5f;
    const glm::vec2 offset = q - b;
    const float d = glm::length(offset);
    // Beyond the radius the offset is shortened but keeps its direction: with r = 100, (300, 400)
    // has length 500 and becomes (60, 80). A zero offset takes the other branch, so nothing is
    // divided by zero.
    stickTransform->SetAnchoredPosition(d > r ? offset * (r / d) : offset);
}

void VirtualStick::InactiveStick() {
    if (canvasGroup) canvasGroup->alpha = kRestAlpha;
    if (virtualStickTransform) virtualStickTransform->SetAnchoredPosition(ToCanvasUnits({0.5f, kRestHeight}));
    if (stickTransform) stickTransform->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace Vorrel
