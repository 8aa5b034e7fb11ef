/*
 * Decides whether a control may react and which tint it shows. The answer is worked out from the
 * object's parents on each call, so a change in a canvas group takes effect without any
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// presses_ is not copied: a copy starts with no finger holding it.
Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic),
      normalColor(other.normalColor), pressedColor(other.pressedColor), disabledColor(other.disabledColor),
      pressedScale(other.pressedScale) {}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            if (!g->interactable) return false;
            // This group's own flag has already counted; only the groups above it are skipped.
            if (g->ignoreParentGroups) break;
        }
        // Tested after the group, so a group on the canvas object itself still applies.
        if (go.GetComponent<Canvas>()) break;
    }
    return true;
}

glm::vec4 Selectable::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

const Graphic* Selectable::tintTarget() const {
    if (const Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

// Drops all holds at once; no PointerUp is called from here.
void Selectable::OnDisable() { presses_ = 0; }

}  // namespace engine
