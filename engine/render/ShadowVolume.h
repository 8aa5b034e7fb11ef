#pragma once
// ShadowVolume: where a directional light's shadow map is spent. The map covers the part of the
// view that shows shadows (the view frustum up to the shadow distance) clipped to the scene's
// bounds, seen along the light; its depth range reaches from the far side of that region back
// towards the light as far as anything in the scene could cast from.
//
// Fitting to what the camera sees and not to the whole frustum only ever shrinks the map's
// footprint, so shadows are at least as sharp as an unclipped fit. The same box culls the shadow
// pass: a caster outside it cannot throw a shadow into view (its shadow would fall outside the
// region, or it lies beyond the region from the light), and one behind the camera whose shadow
// falls in view is inside it.

#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShadowVolume {
    bool valid = false;           // false: the view shows nothing that could be shadowed
    glm::mat4 lightViewProj{1.0f};
    Frustum casters;              // the light's box: renderers outside it need not cast
    float texelWorld = 0.0f;      // world size of one shadow-map texel
    float depthBias = 0.0f;       // 2 cm in world units as a share of the depth range

    /// Fits the volume for `view`, light travelling along `lightDirection`, shadows over the
    /// first `shadowDistance` units in front of the camera, the scene inside `scene` (empty:
    /// unknown, the frustum is not clipped), on a square map of `mapSize` texels.
    static ShadowVolume Fit(const RenderView& view, const glm::vec3& lightDirection, float shadowDistance,
                            const Bounds& scene, int mapSize);
};

}  // namespace engine
