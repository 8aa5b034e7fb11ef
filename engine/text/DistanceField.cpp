#include "engine/text/DistanceField.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kFar = 1e20f;

// Squared distance transform of one row or column (lower envelope of parabolas).
void Transform1D(const float* f, int n, float* d, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    auto intersect = [&](int q, int p) {
        return ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / (2.0f * float(q - p));
    };
    for (int q = 1; q < n; ++q) {
        // z[0] is below every intersection (|s| <= kFar / 2), so this stops at k = 0 at the latest.
        float s = intersect(q, v[k]);
        while (s <= z[k]) s = intersect(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// In place: grid holds 0 at feature pixels and kFar elsewhere; becomes squared distances.
void Transform2D(std::vector<float>& grid, int w, int h) {
    const size_t n = size_t(w > h ? w : h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = grid[size_t(y) * size_t(w) + size_t(x)];
        Transform1D(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) f[size_t(x)] = row[x];
        Transform1D(f.data(), w, d.data(), v.data(), z.data());
        for (int x = 0; x < w; ++x) row[x] = d[size_t(x)];
    }
}

}  // namespace

void SignedDistance(const uint8_t* coverage, int w, int h, std::vector<float>& out) {
    size_t count = size_t(w) * size_t(h);
    std::vector<float> toInside(count), toOutside(count);
    for (size_t i = 0; i < count; ++i) {
        bool inside = coverage[i] >= 128;
        toInside[i] = inside ? 0.0f : kFar;
        toOutside[i] = inside ? kFar : 0.0f;
    }
    Transform2D(toInside, w, h);
    Transform2D(toOutside, w, h);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The edge lies half a pixel from the centre of the nearest pixel across it.
        if (coverage[i] >= 128) out[i] = -(std::sqrt(toOutside[i]) - 0.5f);
        else out[i] = std::sqrt(toInside[i]) - 0.5f;
    }
}

}  // namespace engine
