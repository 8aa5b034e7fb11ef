/*
 * Compiles the text of a maze level into a MazeModel and reports each problem with its line and
 * column. Run drives one pass in a fixed order: the text is split into lines, the header is read,
 * the grid is stored, floor cells are grouped into regions, passages between regions are checked,
 * and the regions are walked from the start as a chain of sections. Most problems are only
 * recorded, so one compile can list several; a stage is skipped when it would need what an earlier
 * one failed to provide. The steps share the Compiler's fields, whose views point into the
 * caller's text.
 */
#include "maze/MazeCompiler.h"

#include "engine/base/StdCompat.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>

// Sections: text lines · header · grid characters · regions and passages · the section chain

namespace {

// Leading whitespace stays in the text, because in the grid it stands for void columns and in the
// header it counts towards reported columns.
struct Line {
    std::string_view text;  // without the comment and trailing whitespace
    uint32_t number;        // 1-based
};

// '\r' counts as space so that files with "\r\n" line ends lose it during trimming; otherwise it
// would show up as an unknown cell at the end of each row.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimRight(s);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

// The classes overlap: 'b' is floor, bubble and bridge at once, so it ends up in both lists of its
// section. 'A' and the passages are not floor, which is what keeps them out of the regions.
bool IsFloor(char c) { return c == 'S' || c == '.' || c == 'o' || c == '=' || c == 'b'; }
bool IsBubble(char c) { return c == 'o' || c == 'b'; }
bool IsBridge(char c) { return c == '=' || c == 'b'; }
bool IsPassage(char c) { return c == 'G' || c == ':'; }
bool Known(char c) { return IsFloor(c) || IsPassage(c) || c == '#' || c == 'A' || c == ' '; }

// Steps to the four neighbours: right, left, down, up. Rows grow downwards, so dy = 1 is the next
// line of the text.
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

class Compiler {
public:
    Compiler(std::string_view text, const std::string& file, MazeModel& out, engine::ContentErrors& errors)
        : text_(text), file_(file), m_(out), errors_(errors) {}

    void Run(const std::string& stem) {
        // Starting from an empty model keeps anything from an earlier compile out of the result,
        // even when this one fails.
        m_ = MazeModel{};
        m_.name = stem;
        // Editors that save "UTF-8 with BOM" put U+FEFF first; it is no part of the first key.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
        SplitLines();
        size_t gridStart = ReadHeader();
        ReadGrid(gridStart);
        // The later steps need a known start cell, a ':' and rows within the size limit, so a
        // faulty grid ends the run here.
        if (!gridOk_) return;
        FindRegions();
        // A broken passage splits the chain; what follows from it would only repeat the error.
        if (CheckPassages()) BuildChain();
    }

private:
    void Error(uint32_t line, uint32_t column, const std::string& message) {
        errors_.Add(file_, engine::JsonPos{line, column}, "", message);
    }
    // Works only for rows already entered in gridLine_, so ReadGrid passes line numbers itself
    // until its rows are stored. Columns are 0-based in a cell and 1-based in messages.
    void Error(const MazeCell& c, const std::string& message) {
        Error(gridLine_[size_t(c.row)], uint32_t(c.col + 1), message);
    }

    // -----------------------------------------------------------------------------------------
    // Text lines

    // Splits the text into lines. Past kMaxSide grid lines the grid is too high unless only empty
    // lines follow (they are trimmed off the end), so from there empty lines are only counted and
    // the first line with cells is kept and ends the split: a file of millions of empty lines
    // costs no memory, and the grid check reports the same row as it would with all of them.
    void SplitLines() {
        size_t pos = 0;
        uint32_t number = 1;
        bool inHeader = true;
        size_t gridLines = 0;
        // With <=, a text that ends in a newline yields one more empty line, and an empty text
        // yields one line, so lines_ holds at least one entry afterwards.
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = text_.substr(pos, end - pos);
            std::string_view body = TrimRight(raw.substr(0, raw.find(';')));
            // The test is > and not >=, so 129 grid lines are stored before the limit applies. Row
            // index 128 then exists for ReadGrid to report, with its true line number.
            const bool pastLimit = !inHeader && gridLines > size_t(MazeModel::kMaxSide);
            if (!pastLimit || !body.empty()) {
                raws_.push_back(raw);
                lines_.push_back({body, number});
            }
            if (pastLimit && !body.empty()) break;
            // Tests the raw line, not the one without its comment: a header line holding only a
            // comment does not end the header. The separating line itself is not counted as a grid
            // line.
            if (inHeader) inHeader = !Trim(raw).empty();
            else ++gridLines;
            ++number;
            if (end == text_.size()) break;
            pos = end + 1;
        }
    }

    // -----------------------------------------------------------------------------------------
    // Header

    // Returns the index of the first grid line.
    size_t ReadHeader() {
        // The index is valid for raws_ and lines_ alike, since SplitLines pushes to both together.
        size_t i = 0;
        bool sawSpeed = false, sawStep = false;
        std::unordered_set<std::string> seen;
        for (; i < lines_.size(); ++i) {
            if (Trim(raws_[i]).empty()) break;  // the empty line ends the header
            const Line& l = lines_[i];
            std::string_view body = Trim(l.text);
            if (body.empty()) continue;  // a comment line
            const uint32_t col = uint32_t(l.text.find_first_not_of(" \t") + 1);
            size_t colon = body.find(':');
            if (colon == std::string_view::npos) {
                Error(l.number, col, "expected a header line \"key: value\" (the grid starts after an empty line)");
                continue;
            }
            std::string key(Trim(body.substr(0, colon)));
            std::string_view value = Trim(body.substr(colon + 1));
            // The value is a view into the same line, so the pointer difference is its offset: in
            // "speed: 14" the value is at offset 7, column 8. Without a value the column just
            // after the colon is given.
            const uint32_t valueCol = uint32_t(value.empty() ? col + colon + 1 : value.data() - l.text.data() + 1);
            // The first occurrence wins, even if its value was refused; a repeat is reported and
            // not read.
            if (!seen.insert(key).second) {
                Error(l.number, col, "header key \"" + key + "\" is given twice");
                continue;
            }
            if (value.empty() && key != "name") {
                Error(l.number, valueCol, "header key \"" + key + "\" has no value");
                // A key that is present but has no value counts as seen, so the same mistake is
                // not reported again as a missing key below.
                if (key == "speed") sawSpeed = true;
                if (key == "gradientStep") sawStep = true;
                continue;
            }
            // An empty name is allowed and keeps the stem that Run stored before.
            if (key == "name") m_.name = value.empty() ? m_.name : std::string(value);
            else if (key == "avatar") ReadAvatar(value, l.number, valueCol);
            else if (key == "speed") sawSpeed = true, ReadSpeed(value, l.number, valueCol);
            else if (key == "gradient") ReadGradient(value, l.number, valueCol);
            else if (key == "gradientStep") sawStep = true, ReadStep(value, l.number, valueCol);
            else if (key == "par") ReadPar(value, l.number, valueCol);
            else
                Error(l.number, col,
                      "unknown header key \"" + key + "\" (keys: name, avatar, speed, gradient, gradientStep, par)");
        }
        if (!sawSpeed) Error(1, 1, "the header has no \"speed\" (units per second, from 1 to 45)");
        if (!sawStep) Error(1, 1, "the header has no \"gradientStep\" (a whole number of pops, at least 1)");
        // Skips the separating empty line. If there was none, the index equals the number of
        // lines, and ReadGrid reports the missing grid.
        return i < lines_.size() ? i + 1 : i;
    }

    void ReadAvatar(std::string_view v, uint32_t line, uint32_t col) {
        if (v == "Man") m_.avatar = eAvatarType::Man;
        else if (v == "Ball") m_.avatar = eAvatarType::Ball;
        else if (v == "Finger") m_.avatar = eAvatarType::Finger;
        else Error(line, col, "avatar \"" + std::string(v) + "\" is not one of Man, Ball, Finger");
    }

    // Every number of the header is written one way: decimal digits, and for a real number one
    // point with digits on both sides ("14", "14.5"). No sign, no hex, no exponent, no ".5".
    static bool IsDecimal(std::string_view v, bool fraction) {
        size_t i = 0;
        // Moves past a run of digits and tells whether there was at least one. That refuses ".5"
        // at the first call and "14." at the second.
        auto digits = [&] {
            const size_t from = i;
            while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
            return i > from;
        };
        if (!digits()) return false;
        if (fraction && i < v.size() && v[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        return i == v.size();
    }

    // A whole number of at least 1, or 0 when `v` is not one (or is past int's range).
    static int ReadCount(std::string_view v) {
        int n = 0;
        if (!IsDecimal(v, false)) return 0;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Too large a number such as 99999999999 gives an error code and so 0. A written "0" also
        // returns 0, so callers need only the one test for less than 1.
        return ec == std::errc() && ptr == v.data() + v.size() ? n : 0;
    }

    void ReadSpeed(std::string_view v, uint32_t line, uint32_t col) {
        float speed = 0.0f;
        // Text that is not a plain decimal leaves speed at 0, which the range test below refuses,
        // so both kinds of mistake share one message.
        if (IsDecimal(v, true)) engine::stdx::from_chars(v.data(), v.data() + v.size(), speed);
        // Below the least speed a slide would take minutes, or never end once a frame's step is
        // lost in the float's rounding.
        if (!(speed >= MazeModel::kMinSpeed && speed <= MazeModel::kMaxSpeed)) {
            Error(line, col, "speed \"" + std::string(v) + "\" is not a number from 1 to 45 (units per second)");
            return;
        }
        m_.speed = speed;
    }

    void ReadStep(std::string_view v, uint32_t line, uint32_t col) {
        const int step = ReadCount(v);
        if (step < 1) {
            Error(line, col, "gradientStep \"" + std::string(v) + "\" is not a whole number of at least 1");
            return;
        }
        m_.gradientStep = step;
    }

    void ReadPar(std::string_view v, uint32_t line, uint32_t col) {
        const int par = ReadCount(v);
        if (par < 1) {
            Error(line, col, "par \"" + std::string(v) + "\" is not a whole number of swipes of at least 1");
            return;
        }
        // Line and column go into the model with the value; the column is that of the number, not
        // of the key.
        m_.par = par;
        m_.parLine = line;
        m_.parColumn = col;
    }

    static std::optional<glm::vec4> ParseColour(std::string_view s) {
        if (s.size() != 7 || s[0] != '#') return std::nullopt;
        unsigned value = 0;
        // Parses six hex digits of either case. The check on ptr refuses a word such as "#12G456",
        // where parsing stops early without an error code.
        auto [ptr, ec] = std::from_chars(s.data() + 1, s.data() + 7, value, 16);
        if (ec != std::errc() || ptr != s.data() + 7) return std::nullopt;
        // For "#FF8000" the shifts give 255, 128 and 0, so the colour is (1.0, 0.502, 0.0) with
        // alpha 1.
        return glm::vec4(float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f,
                         float(value & 255) / 255.0f, 1.0f);
    }

    void ReadGradient(std::string_view v, uint32_t line, uint32_t col) {
        std::vector<glm::vec4> colours;
        size_t pos = 0;
        bool ok = true;
        while (pos < v.size()) {
            // Runs of spaces, tabs and commas count as one separator, so "#FF0000, #00FF00" is two
            // colours and a trailing comma adds none.
            size_t start = v.find_first_not_of(" \t,", pos);
            if (start == std::string_view::npos) break;
            size_t end = v.find_first_of(" \t,", start);
            if (end == std::string_view::npos) end = v.size();
            std::string_view word = v.substr(start, end - start);
            std::optional<glm::vec4> c = ParseColour(word);
            if (!c) {
                // Here col is the 1-based column of the value's first character, so adding the
                // word's offset gives the word's own column. The loop goes on to report further
                // bad colours in the same line.
                Error(line, col + uint32_t(start), "gradient colour \"" + std::string(word) + "\" is not #RRGGBB");
                ok = false;
            } else {
                colours.push_back(*c);
            }
            pos = end;
        }
        // The count is judged only when every word parsed, as otherwise it would be too low. After
        // any error the model keeps its default gradient.
        if (ok && (colours.empty() || colours.size() > 8)) {
            Error(line, col, "gradient has " + std::to_string(colours.size()) + " colours; give 1 to 8");
            ok = false;
        }
        if (ok) m_.gradient = std::move(colours);
    }

    // -----------------------------------------------------------------------------------------
    // Grid characters

    void ReadGrid(size_t first) {
        size_t last = lines_.size();
        while (last > first && lines_[last - 1].text.empty()) --last;  // trailing empty lines
        if (first >= last) {
            Error(uint32_t(lines_.size()), 1, "the level has no grid (it follows the header after an empty line)");
            gridOk_ = false;
            return;
        }
        int starts = 0, arrivals = 0, exits = 0;
        for (size_t i = first; i < last; ++i) {
            const Line& l = lines_[i];
            // An empty or comment-only line between grid rows is a row of its own, all void; only
            // those at the end are dropped.
            const int row = int(i - first);
            if (row == MazeModel::kMaxSide) {
                Error(l.number, 1, "the grid is over 128 rows high");
                gridOk_ = false;
                break;
            }
            if (int(l.text.size()) > MazeModel::kMaxSide) {
                Error(l.number, MazeModel::kMaxSide + 1, "the grid is over 128 columns wide");
                gridOk_ = false;
            }
            // An overlong row is cut to 128 cells, so cells past the limit are not examined and
            // the width stays bounded.
            std::string cells(l.text.substr(0, std::min<size_t>(l.text.size(), MazeModel::kMaxSide)));
            for (size_t c = 0; c < cells.size(); ++c) {
                const char ch = cells[c];
                const MazeCell cell{int(c), row};
                if (ch == '\t' || !Known(ch)) {
                    // A character of several bytes is one unknown cell, named whole; the error
                    // list escapes control and malformed bytes.
                    const size_t n = std::max<size_t>(1, engine::Utf8SequenceLength(cells, c));
                    Error(l.number, uint32_t(c + 1),
                          "unknown cell '" + cells.substr(c, n) + "' (cells: # A S . o = b G : and space)");
                    gridOk_ = false;
                    c += n - 1;
                    continue;
                }
                // The first occurrence fixes the position; later ones only raise the count and are
                // reported below.
                if (ch == 'S' && ++starts == 1) m_.start = cell;
                if (ch == 'A' && ++arrivals == 1) m_.arrivalWall = cell;
                if (ch == ':' && ++exits == 1) startExit_ = cell;
                if ((ch == 'S' && starts > 1) || (ch == 'A' && arrivals > 1) || (ch == ':' && exits > 1)) {
                    Error(l.number, uint32_t(c + 1), std::string("a second '") + ch + "': the grid holds exactly one");
                    gridOk_ = false;
                }
            }
            gridLine_.push_back(l.number);
            m_.rows.push_back(std::move(cells));
            m_.width = std::max(m_.width, int(m_.rows.back().size()));
        }
        m_.height = int(m_.rows.size());
        // Trailing spaces were trimmed from the lines, so short rows are padded with void to a
        // common width. Region indexes are computed as row * width + column and depend on it.
        for (std::string& r : m_.rows) r.resize(size_t(m_.width), ' ');
        const uint32_t gridLine = lines_[first].number;
        if (starts == 0) Error(gridLine, 1, "the grid has no 'S' (the avatar's start)");
        if (arrivals == 0) Error(gridLine, 1, "the grid has no 'A' (the arrival wall)");
        if (exits == 0) Error(gridLine, 1, "the grid has no ':' (the start section's exit)");
        if (starts == 0 || arrivals == 0 || exits == 0) gridOk_ = false;
        CheckVoid();
    }

    // Errors here leave gridOk_ set, so the regions and the chain are still checked in the same
    // run. Neighbours are looked up one step past the grid's edge too, so At has to accept such
    // cells.
    void CheckVoid() {
        for (int r = 0; r < m_.height; ++r)
            for (int c = 0; c < m_.width; ++c) {
                const char ch = m_.At(c, r);
                if (!IsFloor(ch) && !IsPassage(ch)) continue;
                for (int k = 0; k < 4; ++k)
                    if (m_.At(c + kDx[k], r + kDy[k]) == ' ') {
                        Error(MazeCell{c, r}, std::string(IsFloor(ch) ? "floor" : "a passage") +
                                                  " next to void: close the maze with walls '#'");
                        // One message per cell is enough, even if several of its sides are open.
                        break;
                    }
            }
    }

    // -----------------------------------------------------------------------------------------
    // Regions and passages

    int& RegionOf(const MazeCell& c) { return region_[size_t(c.row * m_.width + c.col)]; }
    // Unlike RegionOf, this accepts cells outside the grid and answers -1 for them, the same as
    // for a cell that is not floor.
    int RegionAt(int col, int row) {
        if (row < 0 || row >= m_.height || col < 0 || col >= m_.width) return -1;
        return region_[size_t(row * m_.width + col)];
    }

    // Flood fill over the four neighbours. Passages are not floor, so the fill stops at them and
    // each region is the floor enclosed by walls and passages. Ids are dense and follow the
    // reading order of each region's first cell.
    void FindRegions() {
        region_.assign(size_t(m_.width * m_.height), -1);
        std::vector<MazeCell> stack;
        for (int r = 0; r < m_.height; ++r)
            for (int c = 0; c < m_.width; ++c) {
                if (!IsFloor(m_.At(c, r)) || RegionAt(c, r) >= 0) continue;
                const int id = int(regionCells_.size());
                regionCells_.emplace_back();
                stack.push_back({c, r});
                RegionOf({c, r}) = id;
                while (!stack.empty()) {
                    MazeCell cell = stack.back();
                    stack.pop_back();
                    regionCells_[size_t(id)].push_back(cell);
                    for (int k = 0; k < 4; ++k) {
                        MazeCell n{cell.col + kDx[k], cell.row + kDy[k]};
                        if (!IsFloor(m_.At(n)) || RegionAt(n.col, n.row) >= 0) continue;
                        // Marked when pushed, not when popped; otherwise a cell with several
                        // filled neighbours could be pushed more than once and be listed twice in
                        // its region.
                        RegionOf(n) = id;
                        stack.push_back(n);
                    }
                }
                auto reading = [](const MazeCell& a, const MazeCell& b) {
                    return a.row != b.row ? a.row < b.row : a.col < b.col;
                };
                // The fill visits cells in stack order. Sorting by row, then column, makes front()
                // the topmost, leftmost cell for messages, and gives a section's bubbles and
                // bridges that same order.
                std::sort(regionCells_[size_t(id)].begin(), regionCells_[size_t(id)].end(), reading);
            }
    }

    struct Passage {
        MazeCell cell;
        MazeCell side[2];  // the floor cells on either side
        int region[2];
    };

    // Fills passages_ in reading order and goes on after a bad passage so that all are reported.
    // Returns false if any was bad.
    bool CheckPassages() {
        bool ok = true;
        for (int r = 0; r < m_.height; ++r)
            for (int c = 0; c < m_.width; ++c) {
                const char ch = m_.At(c, r);
                if (!IsPassage(ch)) continue;
                Passage p{{c, r}, {}, {-1, -1}};
                // The other two sides must be exactly '#': void, 'A' or another passage there is
                // refused too. Horizontal and vertical cannot both hold, since each needs floor
                // where the other needs wall.
                const bool horizontal = IsFloor(m_.At(c - 1, r)) && IsFloor(m_.At(c + 1, r)) &&
                                        m_.At(c, r - 1) == '#' && m_.At(c, r + 1) == '#';
                const bool vertical = IsFloor(m_.At(c, r - 1)) && IsFloor(m_.At(c, r + 1)) &&
                                      m_.At(c - 1, r) == '#' && m_.At(c + 1, r) == '#';
                if (!horizontal && !vertical) {
                    Error(MazeCell{c, r}, std::string("'") + ch +
                                              "' is not a one-cell straight passage (floor on two opposite sides, "
                                              "walls '#' on the other two)");
                    ok = false;
                    continue;
                }
                p.side[0] = horizontal ? MazeCell{c - 1, r} : MazeCell{c, r - 1};
                p.side[1] = horizontal ? MazeCell{c + 1, r} : MazeCell{c, r + 1};
                p.region[0] = RegionOf(p.side[0]);
                p.region[1] = RegionOf(p.side[1]);
                // Both sides in one region means there is a way around the passage, so it would
                // separate nothing.
                if (p.region[0] == p.region[1]) {
                    Error(MazeCell{c, r}, std::string("'") + ch + "' joins a floor region to itself; a passage lies "
                                                                  "between two regions");
                    ok = false;
                    continue;
                }
                passages_.push_back(p);
            }
        return ok;
    }

    // -----------------------------------------------------------------------------------------
    // The section chain

    void BuildChain() {
        // Walks from the start region through one passage at a time, adding a section for each
        // region that is left again. The region without a further exit is the arrival region and
        // gets no section. Each turn either ends the walk or enters a region not yet reached, so
        // it terminates.
        const int startRegion = RegionOf(m_.start);
        std::vector<bool> reached(regionCells_.size(), false);
        int current = startRegion;
        const Passage* entry = nullptr;
        bool chainOk = true;
        while (true) {
            reached[size_t(current)] = true;
            // The pointers refer to elements of passages_, which must not grow during the walk.
            // The passage just used is left out by address, or each section would seem to have a
            // way back as a second exit.
            std::vector<const Passage*> exits;
            for (const Passage& p : passages_)
                if ((p.region[0] == current || p.region[1] == current) && &p != entry) exits.push_back(&p);
            const bool isStart = current == startRegion;
            if (isStart) {
                const Passage* colon = nullptr;
                for (const Passage* p : exits) {
                    // A gate on the start region is an error but does not stop the walk, which
                    // goes on through ':'.
                    if (m_.At(p->cell) == ':') colon = p;
                    else Error(p->cell, "the start region has a gate 'G'; it is left only through ':'");
                }
                if (!colon) {
                    if (m_.At(startExit_) == ':') Error(startExit_, "':' does not lead out of the start region");
                    chainOk = false;
                    break;
                }
                AddSection(current, nullptr, colon, true);
                entry = colon;
                current = Other(*colon, current);
                continue;
            }
            if (exits.empty()) {
                arrivalRegion_ = current;
                break;
            }
            if (exits.size() > 1) {
                Error(exits[1]->cell, std::string("a second way out of a section (a section has one exit; the first is at ") +
                                          Where(exits[0]->cell) + ")");
                chainOk = false;
                break;
            }
            const Passage* out = exits[0];
            if (m_.At(out->cell) == ':') {
                Error(out->cell, "':' leads out of the start region only");
                chainOk = false;
                break;
            }
            AddSection(current, entry, out, false);
            const int next = Other(*out, current);
            // The start region is marked as well, so a gate leading back to it is also caught.
            // Without this test a ring of sections would be walked endlessly.
            if (reached[size_t(next)]) {
                Error(out->cell, "this gate leads back into an earlier section: the sections form a loop");
                chainOk = false;
                break;
            }
            entry = out;
            current = next;
        }
        // After a break in the chain the arrival region is unknown and later regions were not
        // visited, so the remaining checks would only report consequences.
        if (chainOk) {
            m_.arrivalRegion = regionCells_[size_t(arrivalRegion_)];
            for (const MazeCell& c : m_.arrivalRegion)
                if (IsBubble(m_.At(c))) Error(c, "a bubble in the arrival region (after the last gate)");
            CheckArrivalWall();
        }
        for (size_t id = 0; id < regionCells_.size(); ++id)
            if (!reached[id] && chainOk)
                Error(regionCells_[id].front(), "this floor region is not reached from the start through the gates");
    }

    static int Other(const Passage& p, int region) { return p.region[0] == region ? p.region[1] : p.region[0]; }
    // The floor cell next to the passage on the side of the given region, that is, the first cell
    // inside when entering it. Expects a region that the passage touches, as Other does.
    const MazeCell& EntrySide(const Passage& p, int region) const {
        return p.region[0] == region ? p.side[0] : p.side[1];
    }
    std::string Where(const MazeCell& c) const {
        return "line " + std::to_string(gridLine_[size_t(c.row)]) + " column " + std::to_string(c.col + 1);
    }

    // The exit is the passage cell itself, while the entry is the floor cell behind the passage;
    // the start section has no entry passage and keeps the default. A section with errors is still
    // added, so the walk can go on.
    void AddSection(int region, const Passage* entry, const Passage* exit, bool isStart) {
        MazeSection s;
        s.isStart = isStart;
        s.cells = regionCells_[size_t(region)];
        for (const MazeCell& c : s.cells) {
            if (IsBubble(m_.At(c))) s.bubbles.push_back(c);
            if (IsBridge(m_.At(c))) s.bridges.push_back(c);
        }
        s.exit = exit->cell;
        if (entry) s.entry = EntrySide(*entry, region);
        if (isStart)
            for (const MazeCell& c : s.bubbles) Error(c, "a bubble in the start region (before ':')");
        if (!isStart && s.bubbles.empty())
            Error(s.cells.front(), "this gated section has no bubble, so its gate would never open");
        m_.sections.push_back(std::move(s));
    }

    // Needs arrivalRegion_, so it runs after the walk. With exactly one floor neighbour, front is
    // that cell, and it becomes arrivalFloor only if it lies in the arrival region.
    void CheckArrivalWall() {
        int floors = 0;
        MazeCell front;
        for (int k = 0; k < 4; ++k) {
            MazeCell n{m_.arrivalWall.col + kDx[k], m_.arrivalWall.row + kDy[k]};
            if (IsFloor(m_.At(n))) ++floors, front = n;
        }
        if (floors != 1) {
            Error(m_.arrivalWall, "'A' touches " + std::to_string(floors) + " floor cells; it stands next to exactly one");
            return;
        }
        if (RegionOf(front) != arrivalRegion_) {
            Error(m_.arrivalWall, "the floor in front of 'A' is not in the arrival region (the one after the last gate)");
            return;
        }
        m_.arrivalFloor = front;
    }

    // The views in raws_ and lines_ point into this text, so it must outlive the compiler object.
    std::string_view text_;
    const std::string& file_;
    MazeModel& m_;
    engine::ContentErrors& errors_;
    // Lines with their comments, parallel to lines_; needed to tell a truly empty line, which ends
    // the header, from one that holds only a comment.
    std::vector<std::string_view> raws_;
    std::vector<Line> lines_;
    std::vector<uint32_t> gridLine_;  // file line of each grid row
    bool gridOk_ = true;
    MazeCell startExit_;
    // Region id of each cell, row by row, or -1 where there is no floor; the id is also the index
    // into regionCells_.
    std::vector<int> region_;
    std::vector<std::vector<MazeCell>> regionCells_;
    std::vector<Passage> passages_;
    int arrivalRegion_ = -1;
};

}  // namespace

bool MazeCompiler::Compile(std::string_view text, const std::string& file, const std::string& stem, MazeModel& out,
                           engine::ContentErrors& errors) {
    // The list may already hold errors from elsewhere, so success means that none were added
    // during this call. On failure the model may be partly filled.
    const size_t before = errors.reported();
    Compiler(text, file, out, errors).Run(stem);
    return errors.reported() == before;
}

// The start cell's centre is the world origin, x grows with the column and z against the row. From
// start {3, 5}, a point two cells along +x and one along +z is cell {5, 4}. Rounding picks the
// nearest centre; a point exactly halfway goes to the cell farther from the start.
MazeCell MazeModel::CellAt(const MazeCell& start, const glm::vec3& p) {
    return {start.col + int(std::lround(p.x / kCellSize)), start.row - int(std::lround(p.z / kCellSize))};
}

// Counts sections only. Bubbles in the arrival region belong to no section, but the compiler
// reports those as errors.
int MazeModel::bubbleCount() const {
    int n = 0;
    for (const MazeSection& s : sections) n += int(s.bubbles.size());
    return n;
}
