// tunnix --level-sheet: a catalogue of three small levels drawn as a sheet; the solver's path is
// read back from the pixels at the cells it crosses, and every tile has its label.

#include "app/LevelSheet.h"
#include "e2e/RunTunnix.h"
#include "support/Png.h"


#include <filesystem>

namespace {

// The pixel at (x, yUp), origin bottom-left as the sheet is laid out, in 0..1.
glm::vec4 At(const Png& png, float x, float yUp) {
    const uint8_t* p = png.FromBottom(int(x), int(yUp));
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Near(glm::vec4 a, glm::vec4 b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
}

// Three levels whose win is "U R U L": up through ':', right over the bubbles, up through the
// gate, left to the arrival wall. Each is 6 or 7 cells wide and 7 high.
struct Fixture {
    const char* name;
    const char* grid;
    int width;
    // Cells the path crosses, (column, row) from the top left.
    std::vector<std::pair<int, int>> onPath;
};
const Fixture kLevels[] = {
    {"Alpha", "######\n#A...#\n####G#\n#.oo.#\n#:####\n#S#\n###\n", 6, {{1, 5}, {1, 3}, {3, 3}, {4, 1}, {3, 1}}},
    {"Beta", "#######\n#A....#\n#####G#\n#.ooo.#\n#:#####\n#S#\n###\n", 7, {{1, 4}, {2, 3}, {5, 3}, {4, 1}}},
    {"Gamma", "#######\n#A....#\n#####G#\n##ooo.#\n##:####\n##S#\n####\n", 7, {{2, 5}, {3, 3}, {5, 2}, {2, 1}}},
};

}  // namespace

TEST(LevelSheetCli, TheSolversPathIsDrawnOverEachLevelAndEveryTileIsLabelled) {
    TempDir tmp;
    const std::string content = tmp / "content";
    std::filesystem::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    std::string catalogue = R"({"type": "LevelSettings", "simpleLevels": [)";
    for (const Fixture& f : kLevels) {
        tmp.Write(std::string("content/levels/") + f.name + ".maze",
                  std::string("name: ") + f.name + "\nspeed: 16\ngradientStep: 3\npar: 4\n\n" + f.grid);
        catalogue += std::string(&f == kLevels ? "" : ",") + R"({"level": "levels/)" + f.name + R"(.maze"})";
    }
    tmp.Write("content/settings/LevelSettings.json", catalogue + "]}\n");

    const RunResult r = RunTunnix({"--content", content, "--level-sheet", tmp / "sheet.png"});
    ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(r.out.find(std::to_string(i + 1) + " " + kLevels[i].name + " (" + content + "/levels/" +
                             kLevels[i].name + ".maze): par 4, traps 0"),
                  std::string::npos)
            << r.out;

    const Png p = Png::Read(tmp / "sheet.png");
    ASSERT_GT(p.w, 0);
    // The layout of LevelSheet.h: three tiles in a row, centred, the label band under each.
    using S = LevelSheet;
    const int columns = 3;
    ASSERT_EQ(p.w, std::max(columns * (S::kTile + S::kGap) + S::kGap, 1000));
    ASSERT_EQ(p.h, S::kTile + S::kLabel + S::kGap + S::kGap + S::kChart + S::kGap);
    const float left = float(p.w - columns * (S::kTile + S::kGap) + S::kGap) * 0.5f;
    const float bottom = float(p.h - (S::kTile + S::kLabel + S::kGap));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kLevels[i].name);
        const Fixture& f = kLevels[i];
        const float x0 = left + float(i * (S::kTile + S::kGap)), y0 = bottom + float(S::kLabel);
        const float cell = std::min(float(S::kTile) / float(f.width), float(S::kTile) / 7.0f);
        const float ox = x0 + (float(S::kTile) - cell * float(f.width)) * 0.5f;
        const float oy = y0 + (float(S::kTile) - cell * 7.0f) * 0.5f;
        auto centre = [&](int col, int row) {
            return At(p, ox + (float(col) + 0.5f) * cell, oy + (float(7 - 1 - row) + 0.5f) * cell);
        };
        for (const auto& [col, row] : f.onPath)
            EXPECT_TRUE(Near(centre(col, row), S::kPath)) << "cell " << col << "," << row;
        EXPECT_TRUE(Near(centre(0, 0), S::kWall));  // a corner, off the path
        // The label band holds dark text pixels (number, name, par and traps).
        int ink = 0;
        for (float y = bottom + 4.0f; y < bottom + float(S::kLabel) - 4.0f; y += 2.0f)
            for (float x = x0; x < x0 + 200.0f; x += 2.0f)
                ink += At(p, x, y).r < 0.4f;
        EXPECT_GT(ink, 40);
    }
}

// Errors name the content folder as --content gave it, as every other command does.
TEST(LevelSheetCli, ErrorsNameTheContentFolderAsGiven) {
    struct Case {
        const char* what;
        const char* catalogue;
        const char* expected;  // after the folder
    } cases[] = {
        {"a level that does not compile", R"({"type": "LevelSettings", "simpleLevels": [{"level": "levels/Bad.maze"}]})",
         "/levels/Bad.maze:6:3: unknown cell '?'"},
        {"a catalogue that is not one", R"({"type": "GameSettings"})",
         "/settings/LevelSettings.json: the catalogue cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string mine = tmp / "mine";
        std::filesystem::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", mine, std::filesystem::copy_options::recursive);
        tmp.Write("mine/levels/Bad.maze", "name: Bad\nspeed: 16\ngradientStep: 3\n\n####\n#S?#\n####\n");
        tmp.Write("mine/settings/LevelSettings.json", c.catalogue);
        const RunResult r = RunTunnix({"--content", mine, "--level-sheet", tmp / "sheet.png"});
        EXPECT_EQ(r.code, Code(ExitCode::ContentError)) << r.err;
        EXPECT_NE(r.err.find(mine + c.expected), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("content/"), std::string::npos) << r.err;
    }
}
