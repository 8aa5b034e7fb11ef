/*
 * Reads maze levels, solves each one and lays the results out on a UI canvas that is rendered once
 * to an image. LevelSheet::Draw drives it: ReadLevel or CatalogueLevels fill a list of SheetLevel,
 * the length of that list sets the sheet's size, then DrawMaze and DrawChart place rectangles and
 * labels through one Painter. The image is made in the single headless step at the end, so the
 * screen size, the objects and the screenshot request must be in place before it. A failed read
 * ends the run before anything is drawn.
 */
#include "app/LevelSheet.h"

#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "core/LevelSettings.h"
#include "engine/content/AssetCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "maze/MazeFile.h"
#include "maze/MazeSolver.h"

#include <algorithm>
#include <cstdio>

namespace {

// ReadLevel fills everything but the number, which the caller sets. The file is the path as shown
// in messages, which need not be one that can be opened.
struct SheetLevel {
    int number = 0;
    std::string file;
    MazeModel model;
    MazeSolution solution;
};

// Bubble colours by section index, wrapping round: with six colours, section 6 looks like section
// 0. The first is also the par bar in DrawChart, whose caption calls it blue, so the two must
// change together.
constexpr glm::vec4 kSections[] = {
    {0.23f, 0.51f, 0.96f, 1.0f}, {0.06f, 0.73f, 0.51f, 1.0f}, {0.98f, 0.57f, 0.24f, 1.0f},
    {0.55f, 0.36f, 0.96f, 1.0f}, {0.02f, 0.71f, 0.83f, 1.0f}, {0.92f, 0.70f, 0.03f, 1.0f},
};
constexpr glm::vec4 kBridge{0.72f, 0.55f, 0.38f, 1.0f};
constexpr glm::vec4 kGate{0.86f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 kStartExit{0.95f, 0.62f, 0.62f, 1.0f};
constexpr glm::vec4 kStart{0.09f, 0.64f, 0.29f, 1.0f};
constexpr glm::vec4 kArrival{0.98f, 0.80f, 0.08f, 1.0f};
constexpr glm::vec4 kText{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kTraps{0.86f, 0.15f, 0.15f, 1.0f};

// Draws on one canvas in pixels of the sheet, origin bottom-left.
class Painter {
public:
    Painter(engine::Transform& root, int width, int height)
        : root_(root), w_(float(width)), h_(float(height)), scale_(engine::Canvas::ScaleFor(width, height)) {}

    // Anchors are fractions of the canvas and the size delta is zero, so the anchors alone give
    // the rectangle, whatever units the canvas scales to. On a sheet 1000 wide, x 340 and w 320
    // give anchors 0.34 and 0.66.
    engine::GameObject& Place(const char* name, float x, float y, float w, float h) {
        engine::GameObject& o = engine::GameObject::Create(name, &root_);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin({x / w_, y / h_});
        rt.SetAnchorMax({(x + w) / w_, (y + h) / h_});
        rt.SetSizeDelta({0.0f, 0.0f});
        rt.SetAnchoredPosition({0.0f, 0.0f});
        return o;
    }
    void Rect(float x, float y, float w, float h, glm::vec4 colour, engine::ImageShape shape = engine::ImageShape::Rectangle) {
        auto& image = Place("Rect", x, y, w, h).AddComponent<engine::Image>();
        image.color = colour;
        image.shape = shape;
    }
    void Text(const std::string& text, float x, float y, float w, float h, float px, glm::vec4 colour,
              engine::TextAlign align = engine::TextAlign::Left) {
        auto& label = Place("Label", x, y, w, h).AddComponent<engine::Label>();
        label.text = text;
        // Label sizes are in canvas units while px is in sheet pixels, so the canvas scale is
        // divided out.
        label.maxSize = px / scale_;
        label.minSize = px / scale_ * 0.5f;
        label.color = colour;
        label.alignment = align;
    }

private:
    engine::Transform& root_;
    float w_, h_, scale_;
};

void DrawMaze(Painter& p, const SheetLevel& level, float x0, float y0) {
    const MazeModel& m = level.model;
    // The tighter side decides, which keeps cells square: a maze 10 wide and 20 high gets min(32,
    // 16) = 16 pixels a cell, and the unused 160 pixels of width are split into 80 on each side.
    const float cell = std::min(float(LevelSheet::kTile) / float(m.width), float(LevelSheet::kTile) / float(m.height));
    const float ox = x0 + (float(LevelSheet::kTile) - cell * float(m.width)) * 0.5f;
    const float oy = y0 + (float(LevelSheet::kTile) - cell * float(m.height)) * 0.5f;
    auto cellX = [&](int col) { return ox + float(col) * cell; };
    auto cellY = [&](int row) { return oy + float(m.height - 1 - row) * cell; };  // row 0 at the top
    // Section index of each cell, row by row; -1 stays where a cell belongs to no section.
    std::vector<int> sectionOf(size_t(m.width) * size_t(m.height), -1);
    for (size_t k = 0; k < m.sections.size(); ++k)
        for (const MazeCell& c : m.sections[k].cells) sectionOf[size_t(c.row) * size_t(m.width) + size_t(c.col)] = int(k);
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c) {
            const char ch = m.At(c, r);
            const float x = cellX(c), y = cellY(r);
            switch (ch) {
            case ' ': break;
            case '#': p.Rect(x, y, cell, cell, LevelSheet::kWall); break;
            case 'A': p.Rect(x, y, cell, cell, kArrival); break;
            case 'G': p.Rect(x, y, cell, cell, kGate); break;
            case ':': p.Rect(x, y, cell, cell, kStartExit); break;
            default: p.Rect(x, y, cell, cell, ch == '=' || ch == 'b' ? kBridge : LevelSheet::kFloor); break;
            }
            if (ch == 'o' || ch == 'b') {
                const int k = sectionOf[size_t(r) * size_t(m.width) + size_t(c)];
                // A bubble in no section has k = -1, which is raised to 0 so that it takes the
                // first colour instead of indexing outside the table.
                p.Rect(x + cell * 0.18f, y + cell * 0.18f, cell * 0.64f, cell * 0.64f,
                       kSections[size_t(std::max(k, 0)) % std::size(kSections)], engine::ImageShape::Ellipse);
            }
        }
    p.Rect(cellX(m.start.col) + cell * 0.1f, cellY(m.start.row) + cell * 0.1f, cell * 0.8f, cell * 0.8f, kStart,
           engine::ImageShape::Ellipse);
    p.Rect(cellX(m.arrivalFloor.col) + cell * 0.1f, cellY(m.arrivalFloor.row) + cell * 0.1f, cell * 0.8f, cell * 0.8f,
           kArrival, engine::ImageShape::Ring);
    // The solver's path: a line from cell centre to cell centre per swipe.
    const float t = std::max(2.0f, cell * 0.22f);
    MazeCell at = m.start;
    for (const MazeSwipe& s : level.solution.path) {
        const MazeCell d = MazeSwipe::Step(s.dir);
        const MazeCell to{at.col + d.col * s.cells, at.row + d.row * s.cells};
        const float ax = cellX(at.col) + cell * 0.5f, ay = cellY(at.row) + cell * 0.5f;
        const float bx = cellX(to.col) + cell * 0.5f, by = cellY(to.row) + cell * 0.5f;
        // Taking the minimum lets a swipe run either way along its axis. The box is grown by half
        // of t on each side, so a straight swipe is t thick and two swipes overlap in a full
        // square at the turn.
        p.Rect(std::min(ax, bx) - t * 0.5f, std::min(ay, by) - t * 0.5f, std::fabs(bx - ax) + t, std::fabs(by - ay) + t,
               LevelSheet::kPath);
        at = to;
    }
}

void DrawChart(Painter& p, const std::vector<SheetLevel>& levels, float x0, float y0, float w, float h) {
    // Starts at 1 so that a sheet whose levels all have an empty path and no traps does not divide
    // by zero below.
    size_t top = 1;
    for (const SheetLevel& l : levels) top = std::max({top, l.solution.path.size(), l.solution.traps});
    p.Text("par (blue) and traps (red) by level; the tallest bar is " + std::to_string(top), x0, y0 + h - 40.0f, w,
           36.0f, 28.0f, kText);
    // With kChart = 420 the bars stand on y0 + 40 and rise at most 320, to y0 + 360. That keeps
    // them clear of the level numbers below and of the caption, which starts at y0 + 380.
    const float base = y0 + 40.0f, tall = h - 100.0f;
    const float group = w / float(levels.size());
    const float bar = std::min(24.0f, group * 0.38f);
    for (size_t i = 0; i < levels.size(); ++i) {
        const float gx = x0 + group * float(i) + group * 0.5f;
        const float par = tall * float(levels[i].solution.path.size()) / float(top);
        const float traps = tall * float(levels[i].solution.traps) / float(top);
        if (par > 0.0f) p.Rect(gx - bar, base, bar, par, kSections[0]);
        if (traps > 0.0f) p.Rect(gx, base, bar, traps, kTraps);
        // Beyond 40 levels just the multiples of five are labelled. The test uses the catalogue
        // number, not the index i.
        if (levels.size() <= 40 || levels[i].number % 5 == 0)
            p.Text(std::to_string(levels[i].number), gx - group * 0.5f, y0, group, 32.0f, 22.0f, kText,
                   engine::TextAlign::Center);
    }
    p.Rect(x0, base - 2.0f, w, 2.0f, LevelSheet::kWall);
}

bool ReadLevel(const std::string& fsPath, const std::string& shown, SheetLevel& out, engine::ContentErrors& errors) {
    MazeFile maze;
    if (!maze.Load(fsPath, shown, errors)) {
        // Only a failed read is reported here. For other failures nothing is added, so the message
        // has to come from Load, which was handed the same errors list.
        if (!maze.read.ok()) errors.Add(shown, {}, "", engine::AssetCache::ReadProblem(maze.read));
        return false;
    }
    out.file = shown;
    out.model = std::move(maze.model);
    // Solves the model in out, since maze.model has been moved from.
    out.solution = MazeSolver::Solve(out.model);
    return true;
}

// The catalogue's maze levels in play order, numbered as the game numbers them.
bool CatalogueLevels(engine::AssetCache& assets, std::vector<SheetLevel>& out, engine::ContentErrors& errors) {
    const char* path = "settings/LevelSettings.json";
    const auto* catalogue = assets.Get<Vorrel::LevelSettings>(path);
    if (!catalogue) {
        errors.Add(assets.DisplayPath(path), {}, "", "the catalogue cannot be loaded");
        return false;
    }
    int number = 0;
    for (const Vorrel::LevelSettings::SubLevel& sub : catalogue->simpleLevels) {
        // Counted before the filter, so skipped entries still use up a number: if the second entry
        // is no .maze file, the third is still level 3.
        ++number;
        const std::string& path = sub.level.path();
        if (!path.ends_with(".maze")) continue;  // the demo levels are no mazes
        SheetLevel level;
        level.number = number;
        if (!ReadLevel(assets.FullPath(path), assets.DisplayPath(path), level, errors)) return false;
        out.push_back(std::move(level));
    }
    return true;
}

}  // namespace

int LevelSheet::Draw(const Options& o, const std::string& contentDir, const std::string& shownAs) {
    engine::Engine e;
    e.app().SetHeadless(true);
    engine::AssetCache& assets = GameSetup::OpenContent(e, contentDir, shownAs);
    assets.SetTemplatesOnFirstUse(true);  // the sheet compiles each level once; it builds no scene objects
    std::vector<SheetLevel> levels;
    engine::ContentErrors errors;
    bool read = false;
    if (!o.levelFile.empty()) {
        SheetLevel level;
        level.number = 1;
        read = ReadLevel(o.levelFile, o.levelFile, level, errors);
        // Pushed even when reading failed; the check of read below returns before the level is
        // used.
        levels.push_back(std::move(level));
    } else {
        read = CatalogueLevels(assets, levels, errors);
    }
    if (!read || levels.empty()) {
        for (const std::string& line : errors.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        if (errors.empty()) std::fprintf(stderr, "tunnix: --level-sheet: the catalogue has no maze level\n");
        return Code(ExitCode::ContentError);
    }

    const int columns = std::min(int(levels.size()), kColumns);
    // Rounded up: 7 levels in 6 columns give (7 + 5) / 6 = 2 rows. An empty list has returned
    // above, so columns is at least 1 here and DrawChart can divide by the level count.
    const int rows = (int(levels.size()) + columns - 1) / columns;
    const int width = std::max(columns * (kTile + kGap) + kGap, 1000);
    const int height = rows * (kTile + kLabel + kGap) + kGap + kChart + kGap;
    e.app().screenWidth = width;
    e.app().screenHeight = height;
    engine::GameObject& root = engine::GameObject::Create("Level Sheet");
    root.AddComponent<engine::Canvas>();
    Painter p(root.transform(), width, height);
    p.Rect(0.0f, 0.0f, float(width), float(height), kBackground);
    // Centres the tiles when the minimum width of 1000 applies: one level gives (1000 - 344 + 24)
    // / 2 = 340, which leaves 340 on both sides of the 320 tile. With six columns it comes to
    // kGap.
    const float left = float(width - columns * (kTile + kGap) + kGap) * 0.5f;
    for (size_t i = 0; i < levels.size(); ++i) {
        const SheetLevel& l = levels[i];
        const int col = int(i) % columns, row = int(i) / columns;
        const float x = left + float(col * (kTile + kGap));
        // y grows upwards, so rows count down from the top. With two rows the height is 1316 and
        // the second row starts at 468, one gap above the chart's upper edge at 444.
        const float y = float(height - (row + 1) * (kTile + kLabel + kGap));
        DrawMaze(p, l, x, y + float(kLabel));
        const bool won = l.solution.verdict == MazeSolution::Verdict::Solvable;
        const std::string title = std::to_string(l.number) + "  " + l.model.name;
        const std::string facts = won ? "par " + std::to_string(l.solution.path.size()) + ", traps " +
                                            std::to_string(l.solution.traps)
                                      : std::string("no win found");
        p.Text(title, x, y + 40.0f, float(kTile), 36.0f, 28.0f, kText);
        p.Text(facts, x, y + 4.0f, float(kTile), 34.0f, 26.0f, won ? kText : kTraps);
        // Printed before the picture is written, so these lines appear even when the run ends in
        // ImageNotWritten.
        std::printf("%d %s (%s): %s\n", l.number, l.model.name.c_str(), l.file.c_str(), facts.c_str());
    }
    DrawChart(p, levels, float(kGap), float(kGap), float(width - 2 * kGap), float(kChart));

    auto& renderer = e.Module<engine::RenderSystem>();
    renderer.clearColor = kBackground;
    renderer.RequestScreenshot(1, o.levelSheet);
    e.StepHeadless();
    if (renderer.screenshotsWritten() != 1) {
        std::fprintf(stderr, "tunnix: --level-sheet: %s could not be written\n", o.levelSheet.c_str());
        return Code(ExitCode::ImageNotWritten);
    }
    std::printf("%s: %d levels, %dx%d pixels\n", o.levelSheet.c_str(), int(levels.size()), width, height);
    return Code(ExitCode::Ok);
}
