#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    glm::vec2 lo = anchorMin, hi = anchorMax;
    if (mirrored_) lo.x = 1.0f - anchorMax.x, hi.x = 1.0f - anchorMin.x;
    return parent.min + parent.size() * (lo + (hi - lo) * Pivot());
}

glm::vec2 RectTransform::CurrentAnchored() const {
    if (!placed_) return anchoredPosition_;
    glm::vec2 local(transform().localPosition());
    return anchoredPosition_ + Flip(local - written_);  // direct Transform moves carry over
}

glm::vec2 RectTransform::anchoredPosition() const { return CurrentAnchored(); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    placed_ = false;
    ApplyLayout(safeArea && laidOut_ ? layoutParent_ : parentRect(), mirrored_);
}

Rect RectTransform::LayoutParent(const Rect& parent, const Rect& safe) const {
    if (!safeArea) return parent;
    Rect r{glm::max(parent.min, safe.min), glm::min(parent.max, safe.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

void RectTransform::ApplyLayout(const Rect& parent, bool mirrored) {
    anchoredPosition_ = CurrentAnchored();
    mirrored_ = mirrored;
    layoutParent_ = parent;
    laidOut_ = true;
    glm::vec2 local = AnchorReference(parent) + Flip(anchoredPosition_);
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
    glm::vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-Pivot() * size, (glm::vec2(1.0f) - Pivot()) * size};
}

// A safe-area element's parent rect is only known to the walk: the last layout's is used.
Rect RectTransform::rect() const { return RectIn(safeArea && laidOut_ ? layoutParent_ : parentRect()); }

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    if (const Canvas* c = p.GetComponent<Canvas>()) return c->rect();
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
