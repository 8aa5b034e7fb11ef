#pragma once
// ShadowVolume: where a directional light's shadow map is spent. The map covers the part of the
// view that shows shadows (the view frustum up to the shadow distance) clipped to the scene's
// bounds, seen along the light; its depth range reaches from the far side of that region back
// towards the light as far as anything in the scene could cast from.
//
// The texels are as large as a fit of the whole shadowed frustum (unclipped) would make them, so
// shadows are exactly as sharp whatever the scene; clipping to the scene saves texels instead: the
// map is drawn and read only in its corner of `width` x `height` texels. That corner's edges and
// the depth range lie on a grid fixed in light space, so the volume (and a kept map) holds still
// while the camera moves a little, and moves by whole texels. On a software rasteriser
// the shadow pass costs about what it fills. The same box culls the shadow pass: a caster outside
// it cannot throw a shadow into view (its shadow would fall outside the region, or it lies beyond
// the region from the light), and one behind the camera whose shadow falls in view is inside it.

#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShadowVolume {
    bool valid = false;           // false: the view shows nothing that could be shadowed
    glm::mat4 lightViewProj{1.0f};  // world to clip space of the used corner (its viewport)
    glm::mat4 lookup{1.0f};         // world to (u, v, depth) in the whole map
    glm::vec2 usedUv{1.0f};         // the used corner in map coordinates: (width, height) / map size
    int width = 0, height = 0;      // texels used across and up, at most the map size
    Frustum casters;                // the light's box: renderers outside it need not cast
    float texelWorld = 0.0f;        // world size of one shadow-map texel
    float depthBias = 0.0f;         // 2 cm in world units as a share of the depth range

    /// Fits the volume for `view`, light travelling along `lightDirection`, shadows over the
    /// first `shadowDistance` units in front of the camera, the scene inside `scene` (empty:
    /// unknown, the frustum is not clipped), on a square map of `mapSize` texels.
    static ShadowVolume Fit(const RenderView& view, const glm::vec3& lightDirection, float shadowDistance,
                            const Bounds& scene, int mapSize);
};

}  // namespace engine
