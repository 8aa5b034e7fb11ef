/*
 * Tweens a renderer's colour through callbacks that ask for material() on each call, so they
 * follow whichever instance it then holds.
 */
#include "engine/render/MaterialTween.h"

#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenHandle TweenMaterialColor(Renderer& renderer, const glm::vec4& to, float seconds) {
    Renderer* r = &renderer;
    return TweenColor(r, to, seconds, [r] { return r->material().color; },
                      [r](const glm::vec4& c) { r->material().color = c; });
}

}  // namespace engine
