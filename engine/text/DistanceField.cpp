#include "engine/text/DistanceField.h"

#include <algorithm>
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

// The first pass, down the columns, sees only 0 (a feature) and kFar: each pixel's value is
// the squared distance to the nearest feature in its column, which two sweeps across the rows
// find (the nearest above, then below), with none of the parabolas' divisions and row by row,
// as the image lies in memory. The values are exactly those of Transform1D on each column:
// whole squares, and kFar where a column has no feature.
void NearestInColumns(std::vector<float>& grid, int w, int h, std::vector<int>& nearest) {
    constexpr int kNone = 1 << 30;
    nearest.assign(size_t(w) * size_t(h), kNone);
    for (int y = 0; y < h; ++y) {  // the nearest feature at or above
        const float* row = &grid[size_t(y) * size_t(w)];
        int* at = &nearest[size_t(y) * size_t(w)];
        const int* above = y ? at - w : nullptr;
        for (int x = 0; x < w; ++x)
            at[x] = row[x] == 0.0f ? 0 : (above && above[x] != kNone ? above[x] + 1 : kNone);
    }
    for (int y = h - 2; y >= 0; --y) {  // or below, if nearer
        int* at = &nearest[size_t(y) * size_t(w)];
        const int* below = at + w;
        for (int x = 0; x < w; ++x)
            if (below[x] != kNone && below[x] + 1 < at[x]) at[x] = below[x] + 1;
    }
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = nearest[i] == kNone ? kFar : float(nearest[i]) * float(nearest[i]);
}

// In place: grid holds 0 at feature pixels and kFar elsewhere; becomes squared distances.
void Transform2D(std::vector<float>& grid, int w, int h, std::vector<int>& nearest) {
    NearestInColumns(grid, w, h, nearest);
    const size_t n = static_cast<size_t>(w);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int y = 0; y < h; ++y) {
        float* row = &grid[size_t(y) * size_t(w)];
        // A row of one value (all features, all at one height from one, or none) stays as it is.
        if (std::all_of(row, row + w, [&](float x) { return x == row[0]; })) continue;
        std::copy_n(row, w, f.data());
        Transform1D(f.data(), w, d.data(), v.data(), z.data());
        std::copy_n(d.data(), w, row);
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
    std::vector<int> nearest;
    Transform2D(toInside, w, h, nearest);
    Transform2D(toOutside, w, h, nearest);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The edge lies half a pixel from the centre of the nearest pixel across it.
        if (coverage[i] >= 128) out[i] = -(std::sqrt(toOutside[i]) - 0.5f);
        else out[i] = std::sqrt(toInside[i]) - 0.5f;
    }
}

}  // namespace engine
