#pragma once
// Canvas: the root of a tree of UI elements drawn over the 3D scene. The 1080 x 1920 reference
// area always fits the screen: one canvas unit is min(width / 1080, height / 1920) pixels, so a
// screen taller than 9:16 gains height and a wider one gains width, and the canvas is never less
// than 1080 units across nor 1920 high. (0, 0) is the screen's bottom-left corner. Its children
// lay out inside that rect (RectTransform) and draw in hierarchy order: later siblings on top,
// children over their parent. Canvases draw in `sortOrder`, then in the order they were enabled.
// The canvas's own Transform is not applied: a canvas always covers the screen.
//
// The safe rect is the part of the canvas that controls keep to (elements whose RectTransform
// has `safeArea`): the Application's safe insets when given, else, on a screen taller than
// 9:16, the top 4% and the bottom 3% of the height are kept clear (notches, rounded corners,
// gesture bars).

#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class FieldTable;

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    /// Default insets of a screen taller than the reference, as fractions of its height.
    static constexpr float kTallTopInset = 0.04f;
    static constexpr float kTallBottomInset = 0.03f;

    /// Higher draws later (on top) and is hit first.
    int sortOrder = 0;

    /// Pixels per unit for a screen of `width` x `height` pixels.
    static float ScaleFor(int width, int height);
    /// Canvas size in units for that screen.
    static glm::vec2 SizeFor(int width, int height);
    /// The safe rect in canvas units for that screen and its insets (`given`: use `insets`
    /// as they are, else the default for the screen's shape).
    static Rect SafeRectFor(int width, int height, const Application::SafeInsets& insets, bool given);
    /// For the running engine's screen.
    glm::vec2 size() const;
    float scaleFactor() const;
    Rect safeRect() const;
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
