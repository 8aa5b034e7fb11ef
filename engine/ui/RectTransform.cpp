/*
 * Computes where a UI element sits in its parent's rect and keeps that in step with the object's
 * Transform. ApplyLayout is the one place that writes the position; it first folds in any move
 * made directly on the Transform, then records what it wrote so the next call can detect further
 * moves. Rect queries store nothing and recurse through the parents on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// With a parent from (0, 0) to (200, 100), anchors 0 and 1 and pivot 0.5, this gives (100, 50).
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    return parent.min + parent.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec2 RectTransform::CurrentAnchored(const Rect&) const {
    if (!placed_) return anchoredPosition_;
    glm::vec2 local(transform().localPosition());
    // If 110 was written for an anchored x of 10 and a tween moved the Transform to 115, the
    // result is 15.
    return anchoredPosition_ + (local - written_);  // direct Transform moves carry over
}

glm::vec2 RectTransform::anchoredPosition() const { return CurrentAnchored(parentRect()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    // Makes ApplyLayout take the new position as it is, without adding an earlier Transform move
    // to it.
    placed_ = false;
    ApplyLayout(parentRect());
}

void RectTransform::ApplyLayout(const Rect& parent) {
    // Must come before written_ is overwritten, or a direct move of the Transform would be lost.
    anchoredPosition_ = CurrentAnchored(parent);
    glm::vec2 local = AnchorReference(parent) + anchoredPosition_;
    glm::vec3 p = transform().localPosition();
    if (p.x != local.x || p.y != local.y) transform().SetLocalPosition({local.x, local.y, p.z});
    written_ = local;
    placed_ = true;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    if (const Canvas* c = GetComponent<Canvas>()) return c->rect();
    return LocalRectIn(parent);
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
    // A parent width of 200 with anchors 0 and 1 and a sizeDelta of -20 gives 180; pivot 0.5 then
    // spans -90 to 90.
    glm::vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    if (const Canvas* c = p.GetComponent<Canvas>()) return c->rect();
    // Recurses upward until a canvas, a root, or a parent with neither component ends the chain.
    if (const RectTransform* r = p.GetComponent<RectTransform>()) return r->rect();
    return {};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = parentRect();
    float span = parent.size()[axis] * (anchorMax[axis] - anchorMin[axis]);
    sizeDelta[axis] = size - span;
}

}  // namespace engine
