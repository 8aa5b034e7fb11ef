#include "engine/render/ShadowVolume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// The used rectangle's edges lie on this grid of texels (see Fit).
constexpr int kSnapTexels = 32;

// The frustum's 12 edges as corner pairs (corners numbered as in Frustum::corners).
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

struct Region {
    std::array<glm::vec3, 8> corners;
    std::array<glm::vec4, 6> planes;  // inward
};

// The part of the view frustum that shows shadows: its far face pulled in to the shadow distance.
Region ShadowedFrustum(const RenderView& view, float shadowDistance) {
    const Frustum full(view.projection * view.view);
    const float reach = std::clamp((shadowDistance - view.nearClip) / std::max(view.farClip - view.nearClip, 1e-3f),
                                   0.0f, 1.0f);
    Region r;
    for (int i = 0; i < 4; ++i) {
        r.corners[size_t(i)] = full.corners()[size_t(i)];
        r.corners[size_t(i + 4)] = glm::mix(full.corners()[size_t(i)], full.corners()[size_t(i + 4)], reach);
    }
    for (int i = 0; i < 5; ++i) r.planes[size_t(i)] = full.plane(i);
    // The far face is parallel to the near one: it faces back towards the eye through the
    // pulled-in far corners.
    const glm::vec3 farNormal = -glm::vec3(full.plane(Frustum::Near));
    r.planes[5] = glm::vec4(farNormal, -glm::dot(farNormal, r.corners[4]));
    return r;
}

// Corners of the clipped region: at most both ends of 24 edges.
struct Points {
    std::array<glm::vec3, 48> p;
    size_t n = 0;
    void push_back(const glm::vec3& v) { p[n++] = v; }
    const glm::vec3* begin() const { return p.data(); }
    const glm::vec3* end() const { return p.data() + n; }
};

// Clips segment a-b to the box; appends what is left (both ends) to `out`.
void ClipToBox(const glm::vec3& a, const glm::vec3& b, const Bounds& box, Points& out) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (a[k] < box.min[k] || a[k] > box.max[k]) return;
            continue;
        }
        float ta = (box.min[k] - a[k]) / d[k], tb = (box.max[k] - a[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    out.push_back(a + d * t0);
    out.push_back(a + d * t1);
}

// Clips segment a-b to the convex region of inward `planes`; appends what is left.
void ClipToPlanes(const glm::vec3& a, const glm::vec3& b, const std::array<glm::vec4, 6>& planes, Points& out) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (const glm::vec4& p : planes) {
        const float da = glm::dot(glm::vec3(p), a) + p.w;
        const float dd = glm::dot(glm::vec3(p), d);
        if (std::abs(dd) < 1e-9f) {
            if (da < 0.0f) return;
            continue;
        }
        const float t = -da / dd;
        if (dd > 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return;
    }
    out.push_back(a + d * t0);
    out.push_back(a + d * t1);
}

}  // namespace

ShadowVolume ShadowVolume::Fit(const RenderView& view, const glm::vec3& lightDirection, float shadowDistance,
                               const Bounds& scene, int mapSize) {
    ShadowVolume v;
    const Region region = ShadowedFrustum(view, shadowDistance);
    // The vertices of frustum ∩ scene box are the ends of every edge of either one clipped to the
    // other; their light-space box is the tightest fit of the intersection.
    Points points;
    if (scene.empty()) {
        for (const glm::vec3& c : region.corners) points.push_back(c);
    } else {
        for (const auto& e : kEdges)
            ClipToBox(region.corners[size_t(e[0])], region.corners[size_t(e[1])], scene, points);
        for (const auto& e : kEdges)
            ClipToPlanes(scene.Corner(e[0]), scene.Corner(e[1]), region.planes, points);
    }
    if (points.n == 0) return v;

    // The light's view is anchored at the world origin, so a point's light-space position does
    // not depend on the camera; only the volume's box does, and that is snapped below.
    const glm::vec3 dir = glm::normalize(lightDirection);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(-dir, glm::vec3(0.0f), up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 l = glm::vec3(lightView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // Towards the light (larger light-space z) casters reach as far as the scene goes; with no
    // scene box, a fixed 30 m as before.
    float towardsLight = hi.z + 30.0f;
    if (!scene.empty()) {
        towardsLight = hi.z;
        for (int i = 0; i < 8; ++i)
            towardsLight = std::max(towardsLight, (lightView * glm::vec4(scene.Corner(i), 1.0f)).z);
        towardsLight += 0.01f;
    }
    // Texels as large as a fit of the whole shadowed frustum would make them (the clipped region
    // lies inside it, so no more than the map across), and only as many as the clipped region
    // needs: a scene smaller than the view costs fewer texels, not sharper shadows. The frustum's
    // extent is measured about the eye with the view's rotation alone, so a camera that only
    // moves keeps the texel size to the bit.
    glm::vec2 whole(0.0f);
    {
        glm::mat4 turn = view.view;
        turn[3] = glm::vec4(0, 0, 0, 1);
        const Frustum shape(view.projection * turn);
        const float reach = std::clamp(
            (shadowDistance - view.nearClip) / std::max(view.farClip - view.nearClip, 1e-3f), 0.0f, 1.0f);
        glm::vec2 wlo(1e30f), whi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c = i < 4 ? shape.corners()[size_t(i)]
                                      : glm::mix(shape.corners()[size_t(i - 4)], shape.corners()[size_t(i)], reach);
            const glm::vec2 l = glm::vec2(glm::mat3(lightView) * c);
            wlo = glm::min(wlo, l);
            whi = glm::max(whi, l);
        }
        whole = whi - wlo;
    }
    const float texel = std::max({whole.x, whole.y, 1e-6f}) / float(mapSize);
    // The used rectangle starts and ends on a grid of kSnapTexels texels fixed in light space: it
    // stays put while the camera moves within a grid cell, and when it moves it moves by whole
    // texels, so shadow edges neither shimmer nor make a kept map stale. If the grid's margin
    // would not fit the map, the edges snap to single texels; failing that, the fit is centred.
    const float step = float(kSnapTexels) * texel;
    for (int k = 0; k < 2; ++k) {
        float start = std::floor(lo[k] / step) * step, end = std::ceil(hi[k] / step) * step;
        int texels = int(std::lround((end - start) / texel));
        if (texels > mapSize) {
            start = std::floor(lo[k] / texel) * texel;
            texels = std::max(1, int(std::ceil((hi[k] - start) / texel)));
            end = start + float(texels) * texel;
        }
        if (texels > mapSize || end < hi[k]) {
            texels = std::clamp(int(std::ceil((hi[k] - lo[k]) / texel)), 1, mapSize);
            const float mid = 0.5f * (lo[k] + hi[k]), half = 0.5f * float(texels) * texel;
            start = mid - half;
            end = mid + half;
        }
        lo[k] = start;
        hi[k] = end;
        (k == 0 ? v.width : v.height) = texels;
    }
    // The depth range is widened to the same steps, so it too holds still.
    const float nearZ = -std::ceil(towardsLight / step) * step;
    const float farZ = std::ceil((-lo.z + 0.01f) / step) * step;
    v.lightViewProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, nearZ, farZ) * lightView;
    // Clip space to the used corner of the map: (u, v) in [0, used / mapSize], depth in [0, 1].
    const glm::vec2 used = glm::vec2(float(v.width), float(v.height)) / float(mapSize);
    glm::mat4 toMap(1.0f);
    toMap[0][0] = 0.5f * used.x;
    toMap[1][1] = 0.5f * used.y;
    toMap[2][2] = 0.5f;
    toMap[3] = glm::vec4(0.5f * used.x, 0.5f * used.y, 0.5f, 1.0f);
    v.lookup = toMap * v.lightViewProj;
    v.usedUv = used;
    // Casters: inside the light's box, and within the light's reach of the shadowed frustum. A
    // point shadows something in view only if following the light from it for some distance t
    // lands in the frustum; light crosses the scene box in at most `reach`, so for each face
    // (inward normal n) the caster lies inside it moved out by reach * dot(n, light), and
    // exactly inside those faces whose inner side looks back at the light (dot <= 0).
    float reach = 1e30f;
    if (!scene.empty())
        for (int k = 0; k < 3; ++k)
            if (std::abs(dir[k]) > 1e-6f) reach = std::min(reach, (scene.max[k] - scene.min[k]) / std::abs(dir[k]));
    v.casters = Frustum(v.lightViewProj);
    for (const glm::vec4& p : region.planes) {
        const float along = glm::dot(glm::vec3(p), dir);
        if (along <= 0.0f) v.casters.AddPlane(p);
        else if (reach < 1e29f) v.casters.AddPlane(glm::vec4(glm::vec3(p), p.w + reach * along));
    }
    v.texelWorld = texel;
    v.depthBias = 0.02f / std::max(farZ - nearZ, 1e-3f);
    v.valid = true;
    return v;
}

}  // namespace engine
