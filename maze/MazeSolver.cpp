#include "maze/MazeSolver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>

namespace {

constexpr int kDirs = 4;
constexpr char kDirNames[kDirs] = {'U', 'D', 'L', 'R'};
// Parallel to kDirNames; rows grow downwards. With width 10 the index steps are U -10, D +10, L
// -1, R +1. The order also settles which of several equally short wins is reported.
constexpr int kDirCol[kDirs] = {0, 0, -1, 1};
constexpr int kDirRow[kDirs] = {-1, 1, 0, 0};

// What the search needs to know of each cell of the grid, by index row * width + col.
struct Grid {
    // Held by reference, so the model must outlive the grid and the Search that owns it.
    const MazeModel& m;
    int width = 0;
    std::vector<int> sectionOf;  // floor: its section (arrival = sections.size()); else -1
    std::vector<int> exitOf;     // passage: the section it is the exit of; else -1
    std::vector<int> bubbleBit;  // a bubble's index among its section's bubbles; else -1
    std::vector<int> entryOf;    // per section: its entry cell (-1 for the start)
    // Stays at least 1, so that a state has a bubble word even where no section has bubbles.
    size_t words = 1;            // 64-bit words of a section's bubble set

    explicit Grid(const MazeModel& model) : m(model), width(model.width) {
        const size_t n = size_t(m.width) * size_t(m.height);
        sectionOf.assign(n, -1);
        exitOf.assign(n, -1);
        bubbleBit.assign(n, -1);
        for (size_t k = 0; k < m.sections.size(); ++k) {
            const MazeSection& s = m.sections[k];
            for (const MazeCell& c : s.cells) sectionOf[Index(c)] = int(k);
            for (size_t b = 0; b < s.bubbles.size(); ++b) bubbleBit[Index(s.bubbles[b])] = int(b);
            exitOf[Index(s.exit)] = int(k);
            // No cell has index -1, so the start section can never be entered by a slide.
            entryOf.push_back(s.isStart ? -1 : Index(s.entry));
            // Rounds up: 64 bubbles need one word, 65 need two. The largest section sets the size
            // for all states, which keeps them equally long.
            words = std::max(words, (s.bubbles.size() + 63) / 64);
        }
        // This number is one past the last section and never equals the section entered last, so
        // Slide pops nothing here.
        for (const MazeCell& c : m.arrivalRegion) sectionOf[Index(c)] = int(m.sections.size());
    }
    int Index(const MazeCell& c) const { return c.row * width + c.col; }
    // Undoes Index: with width 10, index 23 is column 3, row 2.
    char At(int i) const { return m.At(i % width, i / width); }
};

// The search's memory: every array it grows, counted as allocated, against one budget. A growth
// that would not fit stops the search, so the peak (old and new array side by side while one is
// copied) stays within the budget, whatever the level's sections hold.
class Budget {
public:
    explicit Budget(size_t bytes) : limit_(bytes) {}

    size_t used() const { return used_; }
    /// True when `extra` more bytes fit beside what is held.
    bool Fits(size_t extra) const { return extra <= limit_ && used_ <= limit_ - extra; }

    /// Makes room in `v` for `more` elements (growing it as much as the budget allows, up to
    /// twice); false, leaving `v` as it is, when even that room would not fit.
    template <class V>
    bool Room(V& v, size_t more) {
        const size_t need = v.size() + more;
        if (need <= v.capacity()) return true;
        const size_t elem = sizeof(typename V::value_type);
        const size_t free = limit_ > used_ ? (limit_ - used_) / elem : 0;
        const size_t grown = std::max(need, std::min(std::max<size_t>(v.capacity() * 2, 64), free));
        if (grown > free) return false;
        const size_t before = v.capacity();
        v.reserve(grown);
        used_ += (v.capacity() - before) * elem;
        return true;
    }

    /// Replaces `v` by `n` copies of `value` when the new array fits beside the old one.
    template <class V>
    bool Refill(V& v, size_t n, typename V::value_type value) {
        const size_t elem = sizeof(typename V::value_type);
        if (!Fits(n * elem)) return false;
        used_ -= v.capacity() * elem;
        V(n, value).swap(v);
        used_ += v.capacity() * elem;
        return true;
    }

private:
    size_t limit_;
    size_t used_ = 0;
};

// The search's states, packed in one array: word 0 holds the cell and the section entered last,
// the following words the bubbles popped in that section.
class StateSet {
public:
    StateSet(size_t words, Budget& budget) : stride_(words + 1), budget_(budget) {
        ok_ = budget_.Refill(slots_, 1024, kEmpty);
    }

    size_t size() const { return count_; }
    size_t stride() const { return stride_; }
    const uint64_t* Get(size_t i) const { return &data_[i * stride_]; }
    static int Cell(const uint64_t* s) { return int(uint32_t(s[0])); }
    static int Section(const uint64_t* s) { return int(s[0] >> 32); }

    /// Makes room for `more` states within the budget; false when they would not fit.
    bool Room(size_t more) {
        if (!ok_) return false;
        if ((count_ + more) * 2 > slots_.size() && !Grow()) return false;
        return budget_.Room(data_, more * stride_);
    }

    /// The index of `s`, added when new; `added` tells which. Room() must have made the room.
    size_t Insert(const std::vector<uint64_t>& s, bool& added) {
        size_t slot = Find(s.data());
        added = slots_[slot] == kEmpty;
        if (added) {
            slots_[slot] = uint32_t(count_);
            data_.insert(data_.end(), s.begin(), s.end());
            ++count_;
        }
        return slots_[slot];
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    size_t Hash(const uint64_t* s) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < stride_; ++i) h = (h ^ s[i]) * 0xFF51AFD7ED558CCDull, h ^= h >> 29;
        return size_t(h);
    }
    size_t Find(const uint64_t* s) const {
        const size_t mask = slots_.size() - 1;
        for (size_t slot = Hash(s) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == kEmpty) return slot;
            if (std::equal(s, s + stride_, Get(slots_[slot]))) return slot;
        }
    }
    bool Grow() {
        if (!budget_.Refill(slots_, slots_.size() * 2, kEmpty)) return false;
        for (size_t i = 0; i < count_; ++i) slots_[Find(Get(i))] = uint32_t(i);
        return true;
    }

    size_t stride_;
    Budget& budget_;
    bool ok_ = false;
    size_t count_ = 0;
    std::vector<uint64_t> data_;
    std::vector<uint32_t> slots_;
};

class Search {
public:
    Search(const MazeModel& m, size_t limit, size_t byteBudget)
        : g_(m), budget_(byteBudget), states_(g_.words, budget_), limit_(limit) {}

    /// The state of index `i` (valid until the next search step).
    const uint64_t* State(size_t i) const { return states_.Get(i); }
    /// After Run: whether state `i` can still reach a winning swipe (empty after a limit).
    const std::vector<bool>& Good() const { return good_; }
    const Grid& grid() const { return g_; }

    MazeSolution Run() {
        MazeSolution out;
        std::vector<uint64_t> start(g_.words + 1, 0);
        start[0] = uint32_t(g_.Index(g_.m.start));
        bool added = false;
        if (!Room()) return Stopped(MazeSolution::Verdict::MemoryLimit);
        states_.Insert(start, added);
        parent_.push_back(0);
        move_.push_back({});
        for (size_t i = 0; i < states_.size(); ++i) {
            if (states_.size() > limit_) return Stopped(MazeSolution::Verdict::StateLimit);
            if (!Room()) return Stopped(MazeSolution::Verdict::MemoryLimit);
            Expand(i);
        }
        out.states = states_.size();
        out.bytes = budget_.used() + TrapPassBytes();
        out.traps = CountTraps();
        if (winFrom_ == kNone) return out;
        out.verdict = MazeSolution::Verdict::Solvable;
        out.path.push_back(winMove_);
        for (size_t i = winFrom_; i != 0; i = parent_[i]) out.path.insert(out.path.begin(), move_[i]);
        return out;
    }

private:
    static constexpr size_t kNone = size_t(-1);

    MazeSolution Stopped(MazeSolution::Verdict why) const {
        MazeSolution out;
        out.verdict = why;
        out.states = states_.size();
        out.bytes = budget_.used();
        return out;
    }

    // What the trap count at the end takes beside the search's arrays: the reversed edges, their
    // offsets, two flags and a queue entry per state.
    size_t TrapPassBytes() const {
        const size_t n = states_.size() + kDirs;
        return n * (3 * sizeof(uint32_t)) + n / 4 + (edges_.size() + kDirs) * sizeof(uint32_t) + 4096;
    }

    // Room for one more expansion (at most one new state and one edge a direction), and for the
    // trap pass after it, within the budget.
    bool Room() {
        return states_.Room(kDirs) && budget_.Room(parent_, kDirs) && budget_.Room(move_, kDirs) &&
               budget_.Room(edges_, kDirs) && budget_.Fits(TrapPassBytes());
    }

    // A wall as the maze stands in state `s`? `gateOpen`: the entered section's bubbles are all
    // popped (worked out once a state, not once a cell of each slide).
    bool Blocked(int cell, const uint64_t* s, bool gateOpen) const {
        const char c = g_.At(cell);
        if (c == '#' || c == 'A' || c == ' ') return true;
        const int k = g_.exitOf[size_t(cell)];
        if (k < 0) return false;
        if (k != StateSet::Section(s)) return true;  // behind: its exit closed; ahead: its gate still shut
        return !gateOpen;
    }

    bool GateOpen(const uint64_t* s) const {
        const MazeSection& sec = g_.m.sections[size_t(StateSet::Section(s))];
        if (sec.isStart) return true;
        size_t popped = 0;
        for (size_t w = 0; w < g_.words; ++w) popped += size_t(std::popcount(s[1 + w]));
        return popped >= sec.bubbles.size();
    }

    void Expand(size_t i) {
        std::vector<uint64_t> next(g_.words + 1);
        const bool gateOpen = GateOpen(states_.Get(i));
        for (int d = 0; d < kDirs; ++d) {
            const uint64_t* s = states_.Get(i);
            const int step = kDirRow[d] * g_.width + kDirCol[d];
            const int from = StateSet::Cell(s);
            int end = from;
            while (!Blocked(end + step, s, gateOpen)) end += step;
            if (end == from) continue;  // the wall stands next to the avatar
            const bool void_ = g_.At(end + step) == ' ';
            if (void_) continue;  // no wall that way: the ray finds nothing
            const MazeSwipe swipe{kDirNames[d], (end - from) / step};
            if (g_.At(end + step) == 'A') {
                canWin_.resize(std::max(canWin_.size(), i + 1), false);
                canWin_[i] = true;
                if (winFrom_ == kNone) winFrom_ = i, winMove_ = swipe;
                continue;
            }
            Slide(s, from, end, step, next);
            bool added = false;
            const size_t to = states_.Insert(next, added);
            edges_.push_back({uint32_t(i), uint32_t(to)});
            if (added) parent_.push_back(uint32_t(i)), move_.push_back(swipe);
        }
    }

    // The state after sliding from `from` to `end`: sections entered on the way, bubbles popped.
    void Slide(const uint64_t* s, int from, int end, int step, std::vector<uint64_t>& next) const {
        int entered = StateSet::Section(s);
        std::copy(s, s + g_.words + 1, next.begin());
        for (int c = from + step;; c += step) {
            const size_t k = size_t(entered) + 1;
            if (k < g_.entryOf.size() && c == g_.entryOf[k]) {
                entered = int(k);
                // The bits now number the new section's bubbles. Clearing them before the bubble
                // test lets a bubble on the entry cell count for the new section.
                std::fill(next.begin() + 1, next.end(), 0);
            }
            const int bit = g_.bubbleBit[size_t(c)];
            // Bubble 70 is bit 6 of the second bubble word, next[2].
            if (bit >= 0 && g_.sectionOf[size_t(c)] == entered) next[1 + size_t(bit) / 64] |= 1ull << (bit % 64);
            if (c == end) break;
        }
        next[0] = uint32_t(end) | (uint64_t(entered) << 32);
    }

    // Positions that cannot reach a winning swipe: everything the reverse walk from the winning
    // positions does not meet.
    size_t CountTraps() {
        const size_t n = states_.size();
        canWin_.resize(n, false);
        std::vector<uint32_t> first(n + 1, 0), from(edges_.size());
        // Groups the edges by target, so that the sources leading to t lie in from[first[t]] up to
        // from[first[t + 1]]. Edges 0→1, 0→2 and 1→2 give first = {0, 0, 1, 3}: state 2 has the
        // two sources 0 and 1.
        for (const auto& e : edges_) ++first[e.to + 1];
        for (size_t i = 0; i < n; ++i) first[i + 1] += first[i];
        // Separate write positions, because the walk below still needs first unchanged.
        std::vector<uint32_t> fill(first.begin(), first.end() - 1);
        for (const auto& e : edges_) from[fill[e.to]++] = e.from;
        std::vector<bool>& good = good_;
        good = canWin_;
        std::deque<uint32_t> todo;
        for (size_t i = 0; i < n; ++i)
            if (good[i]) todo.push_back(uint32_t(i));
        while (!todo.empty()) {
            const uint32_t t = todo.front();
            todo.pop_front();
            // A state is marked when queued, not when taken out, so it enters the queue once even
            // if cycles lead back to it.
            for (uint32_t j = first[t]; j < first[t + 1]; ++j)
                if (!good[from[j]]) good[from[j]] = true, todo.push_back(from[j]);
        }
        size_t traps = 0;
        for (size_t i = 0; i < n; ++i) traps += good[i] ? 0 : 1;
        return traps;
    }

    struct Edge {
        uint32_t from, to;
    };
    Grid g_;
    Budget budget_;
    StateSet states_;
    size_t limit_;
    std::vector<uint32_t> parent_;
    std::vector<MazeSwipe> move_;
    std::vector<Edge> edges_;
    std::vector<bool> canWin_;
    std::vector<bool> good_;
    size_t winFrom_ = kNone;
    MazeSwipe winMove_;
};

}  // namespace

std::string MazeSolution::PathText() const {
    std::string text;
    for (const MazeSwipe& s : path) {
        if (!text.empty()) text += ' ';
        text += s.dir;
    }
    return text;
}

// The swipe count and path appear only for a solvable maze. A search that hit its limit also
// prints solvable as false, with 0 traps.
std::string MazeSolution::Json() const {
    nlohmann::ordered_json j;
    j["solvable"] = verdict == Verdict::Solvable;
    if (verdict == Verdict::Solvable) {
        j["swipes"] = path.size();
        j["path"] = PathText();
    }
    j["states"] = states;
    j["traps"] = traps;
    return j.dump();
}

MazeTraps MazeTraps::Find(const MazeModel& model, size_t stateLimit, size_t byteBudget) {
    MazeTraps t;
    if (model.width <= 0 || model.height <= 0) return t;
    Search search(model, stateLimit, byteBudget);
    t.verdict_ = search.Run().verdict;
    if (t.verdict_ == MazeSolution::Verdict::StateLimit || t.verdict_ == MazeSolution::Verdict::MemoryLimit) return t;
    const Grid& g = search.grid();
    t.searched_ = true;
    t.width_ = model.width;
    t.height_ = model.height;
    t.start_ = model.start;
    t.stride_ = g.words + 1;
    const int last = int(model.sections.size()) - 1;
    t.sectionOf_.resize(g.sectionOf.size());
    t.bubbleOf_.resize(g.bubbleBit.size());
    for (size_t i = 0; i < g.sectionOf.size(); ++i) {
        t.sectionOf_[i] = int16_t(std::min(g.sectionOf[i], last));  // the arrival region: the last section's
        t.bubbleOf_[i] = int16_t(g.sectionOf[i] >= 0 && g.sectionOf[i] <= last ? g.bubbleBit[i] : -1);
    }
    t.trapOn_.assign(g.sectionOf.size(), 0);
    const std::vector<bool>& good = search.Good();
    std::vector<size_t> traps;
    for (size_t i = 0; i < good.size(); ++i)
        if (!good[i]) traps.push_back(i);
    const size_t stride = t.stride_;
    std::sort(traps.begin(), traps.end(), [&](size_t a, size_t b) {
        const uint64_t *x = search.State(a), *y = search.State(b);
        return std::lexicographical_compare(x, x + stride, y, y + stride);
    });
    for (size_t i : traps) {
        const uint64_t* s = search.State(i);
        t.keys_.insert(t.keys_.end(), s, s + stride);
        t.trapOn_[size_t(StateSet::Cell(s))] = 1;
    }
    return t;
}

int MazeTraps::Index(const MazeCell& c) const {
    // Without a completed search both sizes are 0, so every cell is refused here and the empty
    // arrays are never read.
    if (c.col < 0 || c.row < 0 || c.col >= width_ || c.row >= height_) return -1;
    return c.row * width_ + c.col;
}

MazeCell MazeTraps::CellAt(const glm::vec3& local) const { return MazeModel::CellAt(start_, local); }

int MazeTraps::SectionOf(const MazeCell& c) const {
    const int i = Index(c);
    return i < 0 ? -1 : sectionOf_[size_t(i)];
}

int MazeTraps::BubbleOf(const MazeCell& c) const {
    const int i = Index(c);
    return i < 0 ? -1 : bubbleOf_[size_t(i)];
}

bool MazeTraps::AnyTrapOn(const MazeCell& c) const {
    const int i = Index(c);
    return i >= 0 && trapOn_[size_t(i)] != 0;
}

// Bits beyond the section's bubbles must be 0, since whole words are compared.
bool MazeTraps::IsTrap(const MazeCell& c, const uint64_t* popped) const {
    if (!AnyTrapOn(c)) return false;
    const int section = SectionOf(c);
    if (section < 0) return false;
    // The search's own key: word 0 the cell and the section, then the popped bubbles.
    const uint64_t head = uint32_t(Index(c)) | (uint64_t(uint32_t(section)) << 32);
    const size_t n = size();
    const auto less = [&](const uint64_t* key) {  // key < the asked position
        if (key[0] != head) return key[0] < head;
        return std::lexicographical_compare(key + 1, key + stride_, popped, popped + words());
    };
    // Narrows to the first key not below the asked position. That may be the next larger one,
    // hence the equality test at the end.
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (less(&keys_[mid * stride_])) lo = mid + 1;
        else hi = mid;
    }
    if (lo == n) return false;
    const uint64_t* key = &keys_[lo * stride_];
    return key[0] == head && std::equal(key + 1, key + stride_, popped);
}

MazeSolution MazeSolver::Solve(const MazeModel& model, size_t stateLimit, size_t byteBudget) {
    if (model.width <= 0 || model.height <= 0) return {};
    return Search(model, stateLimit, byteBudget).Run();
}

std::string MazeSolver::LimitText(MazeSolution::Verdict verdict, size_t stateLimit, size_t byteBudget) {
    if (verdict == MazeSolution::Verdict::MemoryLimit)
        return "the search outgrew its " + std::to_string(byteBudget >> 20) +
               " MB of memory and stopped (its sections hold too many bubbles)";
    return "the search met more than " + std::to_string(stateLimit) + " positions and stopped";
}
