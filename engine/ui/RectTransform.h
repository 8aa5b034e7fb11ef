#pragma once
// RectTransform: the layout of a UI element inside its parent's rect. It sits beside the object's
// Transform and drives its local position: the Transform stays the one source of the element's
// pose (scale, rotation, world position), so tweens and game code that move a Transform move
// the element too.
//
// Layout, in the parent's local space (the parent's RectTransform rect, or the canvas rect):
//   anchor box   = parent rect scaled by anchorMin..anchorMax
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size * pivot + anchoredPosition  (= local position)
//   rect         = [-pivot * size, (1 - pivot) * size] around the pivot, in the element's space
// Equal anchors pin the element to one point of the parent (size = sizeDelta); anchors 0 and 1
// stretch it with the parent (sizeDelta is then the margin, negative = inset).
//
// The anchored position is kept across parent resizes. Writing the Transform's local position
// directly (a tween, SetPosition) moves the anchored position by the same amount.
//
// Safe area: an element with `safeArea` lays out in the part of its parent's rect that lies in
// the canvas's safe rect (Canvas), so a bar anchored to the top stays under a notch.
// Right to left: in a mirrored canvas (UiSystem::SetRightToLeft) the layout reads the horizontal
// anchors, pivot and anchored position mirrored (x -> 1 - x for anchors and pivot, -x for the
// position); the fields keep what content gave. `mirrorInRtl` false keeps the element and its
// children as authored (a stick that follows the finger, a picture that has a handedness).

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class FieldTable;

class RectTransform final : public Component {
public:
    // The layout's inputs. Setting one that changes asks the UI for a new layout (the layout runs
    // only when something it reads has changed: UiSystem::Layout).
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    /// Both anchors at once (equal anchors pin the element to one point of its parent).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    /// Lays out inside the canvas's safe rect (see above).
    bool safeArea() const { return safeArea_; }
    void SetSafeArea(bool on);
    /// Mirrors in a right-to-left canvas (see above); false opts the element and its subtree out.
    bool mirrorInRtl() const { return mirrorInRtl_; }
    void SetMirrorInRtl(bool on);

    /// The pivot's offset from the anchor reference point, in parent units.
    glm::vec2 anchoredPosition() const;
    /// Moves the element (writes the Transform's local x and y at once).
    void SetAnchoredPosition(glm::vec2 position);

    /// The element's rect in its own local space (the pivot at the origin), from the current
    /// parent rect. Cost: walks up to the canvas.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    /// Sets sizeDelta so the size along `axis` (0 = x, 1 = y) becomes `size`, anchors unchanged.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rect of the parent this element is laid out in, in the parent's local space: the
    /// parent's RectTransform rect, the canvas rect when the parent is a canvas, else empty.
    Rect parentRect() const;
    /// The canvas this element belongs to (nearest in the parent chain), or null.
    Canvas* canvas() const;

    /// Whether the last layout mirrored this element (a right-to-left canvas).
    bool mirrored() const { return mirrored_; }

    // ---- used by the UI system's layout walk ----------------------------------------------
    /// The element's rect given its parent's rect (no walking up); the canvas rect on a canvas.
    Rect RectIn(const Rect& parent) const;
    /// The same for an element known not to be a canvas (no component lookup).
    Rect LocalRectIn(const Rect& parent) const;
    /// The rect the element lays out in: `parent`, or with `safeArea` its overlap with `safe`
    /// (the canvas's safe rect in the parent's space).
    Rect LayoutParent(const Rect& parent, const Rect& safe) const;
    /// Writes the Transform's local x, y for `parent` (from LayoutParent), keeping the anchored
    /// position, mirrored or not.
    void ApplyLayout(const Rect& parent, bool mirrored = false);

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 AnchorReference(const Rect& parent) const;
    glm::vec2 CurrentAnchored() const;
    /// x mirrored when the layout is.
    glm::vec2 Flip(glm::vec2 v) const { return mirrored_ ? glm::vec2(-v.x, v.y) : v; }
    glm::vec2 Pivot() const { return mirrored_ ? glm::vec2(1.0f - pivot_.x, pivot_.y) : pivot_; }
    /// Tells the UI that an input of the layout changed.
    static void LayoutChanged();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    bool safeArea_ = false;
    bool mirrorInRtl_ = true;
    glm::vec2 anchoredPosition_{0.0f};  // as of the last layout or set
    glm::vec2 written_{0.0f};           // the local x, y last written to the Transform
    Rect layoutParent_;                 // the rect of the last layout (safeArea elements)
    bool placed_ = false;               // written_ is meaningful
    bool mirrored_ = false;             // the last layout was mirrored
    bool laidOut_ = false;              // layoutParent_ is meaningful
};

}  // namespace engine
