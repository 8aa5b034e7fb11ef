/*
 * Converts screen pixels to canvas units and keeps the canvas registered with UiSystem while
 * enabled. The static functions work from their arguments alone, and the members pass them the
 * Application's current screen on each call, so no size is cached here. ScaleFor is the base:
 * sizes and insets are both divided by its result.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

float Canvas::ScaleFor(int width, int height) {
    // A zero or negative dimension counts as one pixel, keeping the scale above zero for the
    // divisions by it.
    const float w = float(width > 0 ? width : 1), h = float(height > 0 ? height : 1);
    return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

glm::vec2 Canvas::SizeFor(int width, int height) {
    const float w = float(width > 0 ? width : 1), h = float(height > 0 ? height : 1);
    return glm::vec2(w, h) / ScaleFor(width, height);
}

Rect Canvas::SafeRectFor(int width, int height, const Application::SafeInsets& insets, bool given) {
    Application::SafeInsets px = insets;
    if (!given) {
        px = {};
        // Taller than 9:16 (with a little slack so 1080 x 1920 itself keeps every pixel).
        if (float(height) * kReferenceWidth > float(width) * kReferenceHeight * 1.001f) {
            // At 1440 x 3200 the scale is 4/3, so the 128 pixel top inset becomes 96 units.
            px.top = kTallTopInset * float(height);
            px.bottom = kTallBottomInset * float(height);
        }
    }
    const float scale = ScaleFor(width, height);
    const glm::vec2 size = SizeFor(width, height);
    // Negative insets count as zero, so the rect cannot reach outside the canvas.
    auto units = [&](float pixels) { return std::max(pixels, 0.0f) / scale; };
    Rect r{{units(px.left), units(px.bottom)}, {size.x - units(px.right), size.y - units(px.top)}};
    // Insets that meet or cross leave the middle line rather than an inverted rect.
    if (r.min.x > r.max.x) r.min.x = r.max.x = (r.min.x + r.max.x) * 0.5f;
    if (r.min.y > r.max.y) r.min.y = r.max.y = (r.min.y + r.max.y) * 0.5f;
    return r;
}

glm::vec2 Canvas::size() const {
    const Application& app = Engine::Instance->app();
    return SizeFor(app.screenWidth, app.screenHeight);
}

float Canvas::scaleFactor() const {
    const Application& app = Engine::Instance->app();
    return ScaleFor(app.screenWidth, app.screenHeight);
}

Rect Canvas::safeRect() const {
    const Application& app = Engine::Instance->app();
    return SafeRectFor(app.screenWidth, app.screenHeight, app.safeInsets, app.safeInsetsGiven);
}

void Canvas::OnEnable() { Engine::Instance->Module<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // The lookup may yield null, and then there is nothing to unregister from.
    if (UiSystem* ui = Engine::Instance->FindModule<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
