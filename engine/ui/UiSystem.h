#pragma once
// UiSystem: the UI's engine module. It keeps the live canvases, routes touches to controls in
// the input phase, and draws every canvas over the 3D scene as a render overlay.
//
// The walk. Drawing and hit testing share one walk of each canvas tree, in draw order: canvases
// by sort order (then enabling order); within a canvas, depth first, parent before children,
// children in sibling order. Inactive objects are skipped with their subtrees. On each object
// the walk lays out its RectTransform in the parent's rect, composes its Transform (plus a
// pressed control's scale), and applies its CanvasGroup (alpha, interactable, raycasts).
//
// Each frame's input phase first lays out every canvas, then routes the frame's touches, in the
// order the platform reported them:
//   began     the top-most raycast-target graphic under the finger is found; the nearest control
//             on or above its object (within the canvas) is pressed if interactable. A hit on a
//             graphic without an interactable control presses nothing but still counts as a
//             touch on the UI (IsTouchOverUi).
//   moved     the pressed control gets PointerDrag.
//   ended     PointerUp, inside = the top-most control under the finger is still that control.
//   cancelled PointerUp, inside = false.
// A control that is disabled or hidden while held is let go at once (OnDisable): later moves of
// that finger do not reach it and its lift ends with inside = false.
// Touches are only read: engine::Input keeps them all, so the game's touch list is unchanged.
// The module is made when the first canvas is enabled; a touch that began before that is not
// routed to the UI.
//
// Steady state allocates nothing: the draw list and pointer lists keep their memory.

#include "engine/event/Event.h"
#include "engine/render/RenderOverlay.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Selectable;
class UiRenderer;

class UiSystem final : public EngineModule, public FrameSystem, public RenderOverlay {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // ---- canvases (called by Canvas) ------------------------------------------------------
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // ---- feedback -----------------------------------------------------------------------------
    /// Raised whenever a control is used: a button clicked (by a finger or Button::Click), a
    /// toggle flipped by a finger. A click sound hangs here, so no control needs its own wiring.
    Event<> onControlUsed;

    // ---- hit testing ------------------------------------------------------------------------
    /// The top-most raycast-target graphic under screen position `pixels`, or null.
    Graphic* HitGraphic(glm::vec2 pixels);
    /// The control a touch at `pixels` would press, or null (nothing, or no interactable
    /// control at the top-most graphic).
    Selectable* HitControl(glm::vec2 pixels);
    /// True while finger `fingerId` is down and its touch began on a UI graphic.
    bool IsTouchOverUi(int fingerId) const;

    // ---- layout and drawing -----------------------------------------------------------------
    /// Mirrors every canvas's layout for a right-to-left language (RectTransform: anchors,
    /// pivots, offsets; labels swap left and right alignment; horizontal fills start on the
    /// right). Takes effect at the next layout.
    void SetRightToLeft(bool rightToLeft) {
        if (rightToLeft != rightToLeft_) layoutDirty_ = true;
        rightToLeft_ = rightToLeft;
    }
    bool rightToLeft() const { return rightToLeft_; }
    /// Lays out every canvas (writes the Transforms of their RectTransforms) when an input of the
    /// layout has changed since the last one: a RectTransform's anchors, pivot, size or safe-area
    /// switch (its setters say so), an element shown or hidden (its OnEnable / OnDisable), a
    /// canvas added or removed, a re-parenting (World::hierarchyVersion), the screen's size or
    /// safe insets, the reading direction. Moving an element's Transform needs no layout: the
    /// layout keeps such moves. Runs at the start of every frame's input phase, headless too; a
    /// frame in which nothing of that changed lays nothing out. Every draw lays out as it goes.
    void Layout();
    /// Asks for a layout at the next Layout (RectTransform's setters call it).
    void MarkLayoutDirty() { layoutDirty_ = true; }
    /// Layout walks and draw-list builds so far (what an idle frame must not add to).
    long layoutCount() const { return layouts_; }
    long drawListCount() const { return drawLists_; }
    /// Lays out and collects every canvas for the Application's screen size (no GL).
    const UiDrawList& BuildDrawList();
    /// Render overlay: builds the draw list and draws it with OpenGL.
    void DrawOverlay(int width, int height) override;

    void RunPhase(FramePhase phase) override;

private:
    struct Hit {
        glm::vec2 canvasPoint{0.0f};  // the query in canvas units
        Graphic* graphic = nullptr;   // top-most so far
    };
    struct WalkState;
    void SortCanvases();
    void Walk(Transform& node, const WalkState& parent, Hit* hit);
    void WalkCanvas(Canvas& canvas, UiDrawList* list, Hit* hit);
    Selectable* ControlFor(Graphic* graphic) const;
    /// The canvas-from-local matrix of `t`, composed from its canvas down.
    glm::mat4 CanvasMatrix(const Transform& t) const;
    void Route(const struct Touch& touch);

    Engine& engine_;
    std::vector<Canvas*> canvases_;  // enabling order
    std::vector<Canvas*> ordered_;   // draw order, rebuilt each walk
    UiDrawList drawList_;
    struct Pointer {
        int fingerId;
        Ref<Selectable> control;
        bool overUi;
    };
    std::vector<Pointer> pointers_;
    std::unique_ptr<UiRenderer> renderer_;
    bool overlayRegistered_ = false;
    bool rightToLeft_ = false;
    /// What the last layout was made for, besides the dirty flag: the screen the Application
    /// describes (its public fields have no change notice) and the hierarchy's version.
    struct LaidOutFor {
        int width = -1, height = -1;
        Application::SafeInsets insets{};
        bool insetsGiven = false;
        uint64_t hierarchy = 0;
        bool operator==(const LaidOutFor&) const = default;
    };
    LaidOutFor laidOutFor_;
    bool layoutDirty_ = true;
    long layouts_ = 0;
    long drawLists_ = 0;
};

}  // namespace engine
