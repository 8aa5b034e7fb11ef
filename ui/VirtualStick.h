#pragma once
// VirtualStick: the ring and knob drawn where the finger goes down (a record of ScreenHUDHigh).
// A display only: the characters steer from the touch events and tell the stick where the finger
// is, as normalised positions (pixels / screen size, origin bottom-left). They become canvas
// units with k = screen height / 1920: (x * width / k, y * height / k); the ring is anchored at
// the canvas's bottom-left corner and the knob is a child of the ring, anchored at its centre.
//
//   state     entered by                       alpha  ring                      knob
//   rest      InactiveStick, Init(false)       0.5    (0.5 w, 0.275 h) / k      centre
//   tutorial  Init(true)                       1      rest position             centre, hand shown
//   touched   ActiveStick(p)                   1      under the finger          MoveStick
// The knob stays within half the ring's width of its centre.

#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

namespace Vorrel {

class UITutoHand;

struct VirtualStick {
    engine::Ref<engine::GameObject> virtualStick;             ///< root of the display
    engine::Ref<engine::RectTransform> virtualStickTransform;  ///< the ring
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> stickTransform;  ///< the knob
    /// Plays the tutorial hand's motion; enabled only during the tutorial.
    engine::Ref<UITutoHand> animator;
    engine::Ref<engine::GameObject> handTuto;

    static constexpr float kRestAlpha = 0.5f;
    static constexpr float kRestHeight = 0.275f;  ///< share of the screen height: 528 of 1920 units

    void ShowVirtualStick(bool show);
    /// Rest pose; with `showTuto`, the tutorial hand starts (and the stick is opaque).
    void Init(bool showTuto);
    /// Ends the tutorial and goes to rest.
    void DisableAnimator();
    /// Places the ring under normalised position `p` (the knob keeps its place on the ring).
    void ActiveStick(glm::vec2 p);
    /// Moves the knob towards `p`, stopping on the ring's edge.
    void MoveStick(glm::vec2 p);
    /// Rest pose.
    void InactiveStick();

    /// Normalised position to canvas units for the running screen.
    static glm::vec2 ToCanvasUnits(glm::vec2 p);

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
