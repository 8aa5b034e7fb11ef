#pragma once
// Canvas: the root of a tree of UI elements drawn over the 3D scene. The canvas is 1920 units
// high and as wide as the screen's aspect ratio makes it, with (0, 0) at the screen's
// bottom-left corner; a unit is screenHeight / 1920 pixels. Its children lay out inside that
// rect (RectTransform) and draw in hierarchy order: later siblings on top, children over their
// parent. Canvases draw in `sortOrder`, then in the order they were enabled.
// The canvas's own Transform is not applied: a canvas always covers the screen.

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class FieldTable;

class Canvas final : public Component {
public:
    static constexpr float kReferenceHeight = 1920.0f;

    /// Higher draws later (on top) and is hit first.
    int sortOrder = 0;

    /// Canvas size in units for a screen of `width` x `height` pixels.
    static glm::vec2 SizeFor(int width, int height);
    /// Pixels per unit for that screen.
    static float ScaleFor(int height) { return float(height > 0 ? height : 1) / kReferenceHeight; }
    /// For the running engine's screen.
    glm::vec2 size() const;
    float scaleFactor() const;
    /// (0, 0) to size().
    Rect rect() const { return {{0.0f, 0.0f}, size()}; }
    /// A screen pixel position (origin bottom-left) in canvas units.
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / scaleFactor(); }

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
