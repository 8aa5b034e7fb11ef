#include "maze/MazeGenerator.h"

#include "engine/content/ContentErrors.h"
#include "maze/MazeCompiler.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// splitmix64: small, and the same numbers on every platform and library (the standard
// distributions are not), so a seed always gives the same files.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in lo..hi.
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    /// A number in 0..1.
    double Unit() { return double(Next() >> 11) / double(uint64_t(1) << 53); }

private:
    uint64_t state_;
};

struct Band {
    int top = 0, bottom = 0;  // rows, inclusive
    int lo = 0, hi = 0;       // floor columns, inclusive
    MazeCell entry, exit;     // floor cells the band is entered and left by
    /// A wall beside the exit, across the way out, so that a slide can come to rest on the exit
    /// and the next swipe leave through the gate (an open band has no such place by chance).
    /// Off the band (col -1) when the band's edge already does it.
    MazeCell stopper{-1, -1};
};

bool Inside(const Band& b, const MazeCell& c) { return c.col >= b.lo && c.col <= b.hi && c.row >= b.top && c.row <= b.bottom; }

void PlaceStopper(Band& b, bool horizontalExit, Rng& rng) {
    const int side = rng.Int(0, 1) * 2 - 1;
    for (int s : {side, -side}) {
        const MazeCell c = horizontalExit ? MazeCell{b.exit.col, b.exit.row + s} : MazeCell{b.exit.col + s, b.exit.row};
        if (Inside(b, c)) {
            b.stopper = c;
            return;
        }
    }
}

// Where everything of one candidate's layout lies; the cells inside the bands are the design.
struct Layout {
    int width = 0, height = 0;
    std::vector<Band> bands;       // bottom up
    std::vector<MazeCell> gates;   // gates[i] leads from band i to band i + 1; the last, to A
    MazeCell start, startExit, arrivalFloor, arrivalWall;
};

// A design: which band cells are floor and which hold a bubble, by row * width + col.
struct Design {
    Layout layout;
    std::vector<uint8_t> floor, bubble;
};

Layout MakeLayout(const MazeGenerateRequest& q, Rng& rng) {
    Layout l;
    l.width = q.width;
    l.height = q.height;
    const int k = q.sections;
    std::vector<int> heights(size_t(k), 1);
    for (int spare = (q.height - 2) - (k - 1) - k; spare > 0; --spare) ++heights[size_t(rng.Int(0, k - 1))];
    int row = q.height - 2;
    for (int i = 0; i < k; ++i) {
        Band b;
        b.bottom = row;
        b.top = row - heights[size_t(i)] + 1;
        b.lo = i == 0 ? 3 : 1;               // the start pocket takes columns 1 and 2
        b.hi = i == k - 1 ? q.width - 4 : q.width - 2;  // the arrival pocket the last two
        l.bands.push_back(b);
        row = b.top - 2;                     // a wall row between two bands
    }
    Band& first = l.bands.front();
    const int startRow = rng.Int(first.top, first.bottom);
    l.start = {1, startRow};
    l.startExit = {2, startRow};
    first.entry = {3, startRow};
    for (int i = 0; i + 1 < k; ++i) {
        Band& below = l.bands[size_t(i)];
        Band& above = l.bands[size_t(i + 1)];
        const int col = rng.Int(std::max(below.lo, above.lo), std::min(below.hi, above.hi));
        l.gates.push_back({col, below.top - 1});
        below.exit = {col, below.top};
        above.entry = {col, above.bottom};
    }
    Band& last = l.bands.back();
    const int arrivalRow = rng.Int(last.top, last.bottom);
    l.gates.push_back({q.width - 3, arrivalRow});
    l.arrivalFloor = {q.width - 2, arrivalRow};
    l.arrivalWall = {q.width - 1, arrivalRow};
    last.exit = {q.width - 4, arrivalRow};
    for (size_t i = 0; i < l.bands.size(); ++i) PlaceStopper(l.bands[i], i + 1 == l.bands.size(), rng);
    return l;
}

size_t Index(const Layout& l, const MazeCell& c) { return size_t(c.row) * size_t(l.width) + size_t(c.col); }

bool Forced(const Band& b, const MazeCell& c) { return c == b.entry || c == b.exit || c == b.stopper; }

// A straight-ish walk from the band's entry to its exit, so that the two are joined.
void CarvePath(Design& d, const Band& b, Rng& rng) {
    MazeCell c = b.entry;
    d.floor[Index(d.layout, c)] = 1;
    // Around the stopper: a step that would land on it goes sideways (inside the band) instead.
    for (int steps = 0; !(c == b.exit) && steps < 8 * (b.hi - b.lo + b.bottom - b.top + 2); ++steps) {
        const bool horizontal = c.row == b.exit.row || (c.col != b.exit.col && rng.Int(0, 1) == 0);
        MazeCell next = c;
        if (horizontal) next.col += c.col < b.exit.col ? 1 : -1;
        else next.row += c.row < b.exit.row ? 1 : -1;
        if (next == b.stopper) {
            next = c;
            if (horizontal) next.row += c.row < b.bottom ? 1 : -1;
            else next.col += c.col < b.hi ? 1 : -1;
            if (!Inside(b, next)) continue;
        }
        c = next;
        d.floor[Index(d.layout, c)] = 1;
    }
}

Design MakeDesign(const MazeGenerateRequest& q, Rng& rng) {
    Design d;
    d.layout = MakeLayout(q, rng);
    const size_t n = size_t(q.width) * size_t(q.height);
    d.floor.assign(n, 0);
    d.bubble.assign(n, 0);
    for (const Band& b : d.layout.bands) {
        const double floorShare = 0.45 + 0.4 * rng.Unit();
        // Past a few dozen bubbles a section's positions outgrow any search; keep it to about 24.
        const int cells = (b.bottom - b.top + 1) * (b.hi - b.lo + 1);
        const double bubbleShare = std::min(0.25 + 0.6 * rng.Unit(), 24.0 / double(cells));
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.lo; c <= b.hi; ++c) {
                const size_t i = Index(d.layout, {c, r});
                d.floor[i] = rng.Unit() < floorShare;
                d.bubble[i] = rng.Unit() < bubbleShare;
            }
        CarvePath(d, b, rng);
        if (Inside(b, b.stopper)) d.floor[Index(d.layout, b.stopper)] = 0;
    }
    return d;
}

// Changes one cell of one band: floor to wall or back, or a bubble in or out.
void Mutate(Design& d, Rng& rng) {
    const Band& b = d.layout.bands[size_t(rng.Int(0, int(d.layout.bands.size()) - 1))];
    const MazeCell c{rng.Int(b.lo, b.hi), rng.Int(b.top, b.bottom)};
    const size_t i = Index(d.layout, c);
    if (rng.Int(0, 4) < 3) {
        if (!Forced(b, c)) d.floor[i] ^= 1;
    } else {
        d.bubble[i] ^= 1;
    }
}

constexpr std::array<std::array<int, 2>, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// The cells of band `b` a slide can pass over, from the slide that enters it (rightwards from the
// start's exit, upwards from a gate) through every resting place reached from there, the walls
// being everything outside the band's floor (its gates stay shut while it has bubbles, and the way
// in closes behind the avatar). A bubble anywhere else could never pop.
std::vector<uint8_t> SlideCover(const Layout& l, const Band& b, const std::vector<uint8_t>& floor, bool first) {
    std::vector<uint8_t> cover(floor.size(), 0), rested(floor.size(), 0);
    auto open = [&](const MazeCell& c) {
        return Inside(b, c) && floor[Index(l, c)];
    };
    auto slide = [&](MazeCell c, int dc, int dr) {
        cover[Index(l, c)] = 1;
        while (open({c.col + dc, c.row + dr})) {
            c = {c.col + dc, c.row + dr};
            cover[Index(l, c)] = 1;
        }
        return c;
    };
    std::vector<MazeCell> rests{first ? slide(b.entry, 1, 0) : slide(b.entry, 0, -1)};
    rested[Index(l, rests.front())] = 1;
    while (!rests.empty()) {
        const MazeCell c = rests.back();
        rests.pop_back();
        for (const auto& s : kSteps) {
            const MazeCell to = slide(c, s[0], s[1]);
            if (!rested[Index(l, to)]) {
                rested[Index(l, to)] = 1;
                rests.push_back(to);
            }
        }
    }
    return cover;
}

// The grid of a design: each band keeps the floor reached from its entry and the bubbles a slide
// can reach; empty when a band's exit is cut off or a band has no bubble left.
std::vector<std::string> Render(const Design& d) {
    const Layout& l = d.layout;
    std::vector<std::string> rows(size_t(l.height), std::string(size_t(l.width), '#'));
    auto at = [&rows](const MazeCell& c) -> char& { return rows[size_t(c.row)][size_t(c.col)]; };
    std::vector<MazeCell> open;
    std::vector<uint8_t> kept(d.floor.size(), 0);
    for (size_t k = 0; k < l.bands.size(); ++k) {
        const Band& b = l.bands[k];
        open.assign(1, b.entry);
        kept[Index(l, b.entry)] = 1;
        while (!open.empty()) {
            const MazeCell c = open.back();
            open.pop_back();
            for (const auto& s : kSteps) {
                const MazeCell n{c.col + s[0], c.row + s[1]};
                if (!Inside(b, n)) continue;
                const size_t i = Index(l, n);
                if (kept[i] || !d.floor[i]) continue;
                kept[i] = 1;
                open.push_back(n);
            }
        }
        if (!kept[Index(l, b.exit)]) return {};
        const std::vector<uint8_t> cover = SlideCover(l, b, kept, k == 0);
        int bubbles = 0;
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.lo; c <= b.hi; ++c) {
                const size_t i = Index(l, {c, r});
                if (!kept[i]) continue;
                const bool bubble = d.bubble[i] && cover[i];
                rows[size_t(r)][size_t(c)] = bubble ? 'o' : '.';
                bubbles += bubble;
            }
        if (bubbles == 0) return {};
    }
    at(l.start) = 'S';
    at(l.startExit) = ':';
    for (const MazeCell& g : l.gates) at(g) = 'G';
    at(l.arrivalFloor) = '.';
    at(l.arrivalWall) = 'A';
    return rows;
}

std::string GridText(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

const char* AvatarName(eAvatarType a) {
    switch (a) {
    case eAvatarType::Ball: return "Ball";
    case eAvatarType::Finger: return "Finger";
    case eAvatarType::Man: break;
    }
    return "Man";
}

constexpr const char* kGradients[] = {
    "#FCA5A5 #F97316 #FACC15", "#F472B6 #FB923C #FACC15", "#FDE68A #FCA5A5 #F9A8D4 #C4B5FD",
    "#A7F3D0 #34D399 #0EA5E9", "#C4B5FD #818CF8 #38BDF8",   "#FDBA74 #F87171 #E879F9",
};

struct Score {
    bool solvable = false;
    int par = 0, traps = 0;
    int distance = std::numeric_limits<int>::max();
};

class Search {
public:
    Search(const MazeGenerateRequest& q, const MazeShapeIndex& known, uint64_t seed, std::string name)
        : q_(q), known_(known), rng_(seed), name_(std::move(name)) {}

    MazeGenerated Run() {
        MazeGenerated out;
        while (tries_ < q_.budget) {
            Design d = MakeDesign(q_, rng_);
            Score s = Evaluate(d, out);
            if (out.ok) break;
            for (int stale = 0; stale < kStaleSteps && tries_ < q_.budget;) {
                Design next = d;
                Mutate(next, rng_);
                const Score t = Evaluate(next, out);
                if (out.ok) break;
                if (t.distance <= s.distance) {
                    stale = t.distance < s.distance ? 0 : stale + 1;
                    d = std::move(next);
                    s = t;
                } else {
                    ++stale;
                }
            }
            if (out.ok) break;
        }
        out.tries = tries_;
        if (!out.ok) out.failure = Failure();
        return out;
    }

private:
    static constexpr int kStaleSteps = 400;

    // Solves the design's grid; a level inside both ranges whose shape is new is taken into `out`.
    Score Evaluate(const Design& d, MazeGenerated& out) {
        Score s;
        const std::vector<std::string> rows = Render(d);
        if (rows.empty()) return s;
        ++tries_;
        MazeModel model;
        engine::ContentErrors errors;
        if (!MazeCompiler::Compile("speed: 18\ngradientStep: 1\n\n" + GridText(rows), "generated.maze", "generated",
                                   model, errors))
            return s;
        MazeSolution solution = MazeSolver::Solve(model, q_.stateLimit);
        if (solution.verdict != MazeSolution::Verdict::Solvable) return s;
        s.solvable = true;
        s.par = int(solution.path.size());
        s.traps = int(solution.traps);
        s.distance = q_.par.Distance(s.par) + q_.traps.Distance(s.traps);
        Remember(s);
        if (s.distance == 0 && !known_.Contains(model)) {
            out.ok = true;
            out.text = Text(rows, model, s.par);
            out.solution = std::move(solution);
            out.model = std::move(model);
        }
        return s;
    }

    void Remember(const Score& s) {
        if (!best_.solvable || s.distance < best_.distance) best_ = s;
    }

    std::string Text(const std::vector<std::string>& rows, const MazeModel& model, int par) {
        const int step = std::clamp(model.bubbleCount() / 3, 3, 16);
        std::string t = "; Made by tunnix --generate (seed " + std::to_string(q_.seed) + ").\n";
        t += "name: " + name_ + "\n";
        t += "avatar: " + std::string(AvatarName(q_.avatar)) + "\n";
        t += "speed: 18\n";
        t += "gradient: " + std::string(kGradients[rng_.Int(0, int(std::size(kGradients)) - 1)]) + "\n";
        t += "gradientStep: " + std::to_string(step) + "\n";
        t += "par: " + std::to_string(par) + "\n\n";
        return t + GridText(rows);
    }

    std::string Failure() const {
        const std::string tried = " after " + std::to_string(tries_) + " levels tried";
        if (!best_.solvable) return "no winnable level was found" + tried;
        std::vector<std::string> failed;
        if (!q_.par.Holds(best_.par)) failed.push_back("par " + q_.par.Text());
        if (!q_.traps.Holds(best_.traps)) failed.push_back("traps " + q_.traps.Text());
        if (failed.empty())  // in range, but every such level had a known shape
            return "every level found with par " + q_.par.Text() + " and traps " + q_.traps.Text() +
                   " repeats a known one" + tried;
        std::string what = failed[0] + (failed.size() > 1 ? " and " + failed[1] : "");
        return what + " cannot be met: the closest level had par " + std::to_string(best_.par) + " and traps " +
               std::to_string(best_.traps) + tried;
    }

    const MazeGenerateRequest& q_;
    const MazeShapeIndex& known_;
    Rng rng_;
    std::string name_;
    int tries_ = 0;
    Score best_;
};

}  // namespace

std::string MazeGenerateRequest::CheckSize() const {
    if (sections < 1) return "a level has at least one section";
    const int minWidth = 7, minHeight = 2 * sections + 1;
    if (width < minWidth || height < minHeight || width > MazeModel::kMaxSide || height > MazeModel::kMaxSide)
        return "a grid of " + std::to_string(sections) + " section" + (sections == 1 ? "" : "s") + " is " +
               std::to_string(minWidth) + " to " + std::to_string(MazeModel::kMaxSide) + " cells wide and " +
               std::to_string(minHeight) + " to " + std::to_string(MazeModel::kMaxSide) + " high";
    return {};
}

MazeGenerated MazeGenerator::Make(int number, const MazeShapeIndex& known) const {
    Rng mix(request_.seed ^ (uint64_t(number) * 0xD1B54A32D192ED03ull));
    Search search(request_, known, mix.Next(),
                  "Seed " + std::to_string(request_.seed) + " No " + std::to_string(number));
    return search.Run();
}
