#pragma once
// Tweens of a renderer's own material: the colour a pop, a fade or a flash changes. The tween is
// keyed to the renderer, so CancelTweens(renderer) kills it and destroying it ends the tween.

#include "engine/tween/TweenHandle.h"

#include <glm/vec4.hpp>

namespace engine {

class Renderer;

/// The main colour of `renderer`'s own material instance (made on first use) towards `to`.
TweenHandle TweenMaterialColor(Renderer& renderer, const glm::vec4& to, float seconds);

}  // namespace engine
