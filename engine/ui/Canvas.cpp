/*
 * Derives canvas size and scale from the screen's pixels and keeps the canvas registered with the
 * UI system while enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

glm::vec2 Canvas::SizeFor(int width, int height) {
    float h = float(height > 0 ? height : 1);
    // A 1080 x 2160 screen gives 960 x 1920 units. Sizes of zero or less count as 1, which avoids
    // dividing by zero.
    return {kReferenceHeight * float(width > 0 ? width : 1) / h, kReferenceHeight};
}

glm::vec2 Canvas::size() const {
    const Application& app = Engine::Instance->app();
    return SizeFor(app.screenWidth, app.screenHeight);
}

float Canvas::scaleFactor() const { return ScaleFor(Engine::Instance->app().screenHeight); }

void Canvas::OnEnable() { Engine::Instance->Module<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
    if (UiSystem* ui = Engine::Instance->FindModule<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
