/*
 * Reduces a grid to one text shared by its rotations and mirror images. Canonical pads the rows,
 * then turns the grid step by step, joins each turn and its mirror image, and keeps the smallest
 * text.
 */
#include "maze/MazeShapeIndex.h"

#include <algorithm>

namespace {

// The grid padded to a rectangle of void.
std::vector<std::string> Padded(const std::vector<std::string>& rows) {
    size_t width = 0;
    for (const std::string& r : rows) width = std::max(width, r.size());
    std::vector<std::string> out(rows);
    for (std::string& r : out) r.resize(width, ' ');
    return out;
}

// Needs rows of equal length, since the width is read from the first one; Padded ensures that. The
// rows "ab", "cd" become "ca", "db".
std::vector<std::string> Rotated(const std::vector<std::string>& g) {  // a quarter turn clockwise
    const size_t h = g.size(), w = h ? g[0].size() : 0;
    std::vector<std::string> out(w, std::string(h, ' '));
    for (size_t r = 0; r < h; ++r)
        for (size_t c = 0; c < w; ++c) out[c][h - 1 - r] = g[r][c];
    return out;
}

std::vector<std::string> Mirrored(std::vector<std::string> g) {  // left to right
    for (std::string& r : g) std::reverse(r.begin(), r.end());
    return g;
}

std::string Joined(const std::vector<std::string>& g) {
    std::string out;
    for (const std::string& r : g) {
        const size_t end = r.find_last_not_of(' ');
        out.append(r, 0, end == std::string::npos ? 0 : end + 1);
        out += '\n';
    }
    return out;
}

}  // namespace

std::string MazeShapeIndex::Canonical(const std::vector<std::string>& rows) {
    std::vector<std::string> g = Padded(rows);
    std::string best;
    for (int turn = 0; turn < 4; ++turn) {
        // Four turns, each plain and mirrored, give all eight forms; an empty best means that none
        // has been kept yet.
        for (const std::string& form : {Joined(g), Joined(Mirrored(g))})
            if (best.empty() || form < best) best = form;
        g = Rotated(g);
    }
    return best;
}
