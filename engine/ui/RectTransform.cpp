/*
 * Computes an element's rect and pivot position from its parent's rect and writes the position to
 * the Transform. Setters of anchors, pivot, size and flags only mark the layout dirty, while
 * SetAnchoredPosition places the element at once. ApplyLayout remembers what it wrote, so a later
 * difference in the Transform is read as a direct move and added to the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    glm::vec2 lo = anchorMin_, hi = anchorMax_;
    // Mirroring swaps the two anchors as well as flipping them, which keeps low below high: x
    // anchors 0 and 0.25 become 0.75 and 1.
    if (mirrored_) lo.x = 1.0f - anchorMax_.x, hi.x = 1.0f - anchorMin_.x;
    return parent.min + parent.size() * (lo + (hi - lo) * Pivot());
}

glm::vec2 RectTransform::CurrentAnchored() const {
    if (!placed_) return anchoredPosition_;
    glm::vec2 local(transform().localPosition());
    // If the last layout wrote x = 10 and a tween has since set 15, an anchored x of 3 reads as 8,
    // or as -2 in a mirrored layout, where x counts the other way.
    return anchoredPosition_ + Flip(local - written_);  // direct Transform moves carry over
}

void RectTransform::LayoutChanged() {
    // Without an engine or a UI module there is no layout to mark, and the call does nothing.
    if (Engine* e = Engine::Instance)
        if (UiSystem* ui = e->FindModule<UiSystem>()) ui->MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    LayoutChanged();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    LayoutChanged();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    sizeDelta_ = sizeDelta;
    LayoutChanged();
}

void RectTransform::SetSafeArea(bool on) {
    if (on == safeArea_) return;
    safeArea_ = on;
    LayoutChanged();
}

void RectTransform::SetMirrorInRtl(bool on) {
    if (on == mirrorInRtl_) return;
    mirrorInRtl_ = on;
    LayoutChanged();
}

// An element that starts or stops showing changes what the layout covers.
void RectTransform::OnEnable() { LayoutChanged(); }
void RectTransform::OnDisable() { LayoutChanged(); }

glm::vec2 RectTransform::anchoredPosition() const { return CurrentAnchored(); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    // Makes CurrentAnchored return the new position as given; otherwise ApplyLayout would add any
    // direct Transform move made since the last layout.
    placed_ = false;
    ApplyLayout(safeArea_ && laidOut_ ? layoutParent_ : parentRect(), mirrored_);
}

Rect RectTransform::LayoutParent(const Rect& parent, const Rect& safe) const {
    if (!safeArea_) return parent;
    Rect r{glm::max(parent.min, safe.min), glm::min(parent.max, safe.max)};
    // Where the two rects do not overlap, the result collapses to zero size instead of going
    // negative: 0..10 against 20..30 gives 20..20.
    r.max = glm::max(r.max, r.min);
    return r;
}

void RectTransform::ApplyLayout(const Rect& parent, bool mirrored) {
    // Must come before mirrored_ changes, since earlier Transform moves are read with the
    // mirroring they were written under.
    anchoredPosition_ = CurrentAnchored();
    mirrored_ = mirrored;
    layoutParent_ = parent;
    laidOut_ = true;
    glm::vec2 local = AnchorReference(parent) + Flip(anchoredPosition_);
    glm::vec3 p = transform().localPosition();
    // Writes only on a real change, and leaves z to whoever set it.
    if (p.x != local.x || p.y != local.y) transform().SetLocalPosition({local.x, local.y, p.z});
    written_ = local;
    placed_ = true;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    if (const Canvas* c = GetComponent<Canvas>()) return c->rect();
    return LocalRectIn(parent);
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
    // With a parent 400 wide, x anchors 0 and 1 and a sizeDelta of -20, the width is 380; a
    // centred pivot then gives -190..190.
    glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-Pivot() * size, (glm::vec2(1.0f) - Pivot()) * size};
}

// A safe-area element's parent rect is only known to the walk: the last layout's is used.
Rect RectTransform::rect() const { return RectIn(safeArea_ && laidOut_ ? layoutParent_ : parentRect()); }

// Climbs through rect() of each parent in turn until it meets a canvas, or a parent with neither
// component, which gives an empty rect.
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
    float span = parent.size()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    glm::vec2 delta = sizeDelta_;
    // Solves the size formula for sizeDelta: a parent 400 wide with anchors 0 and 0.5 spans 200,
    // so a size of 250 needs a delta of 50.
    delta[axis] = size - span;
    SetSizeDelta(delta);
}

}  // namespace engine
