#pragma once
// tunnix --level-sheet OUT.png: every maze level of the catalogue (or the --level file) drawn
// from above as one tile, on the headless renderer: walls, floor, bridges, gates, bubbles in the
// colour of their section, the start and the arrival marked and the solver's path drawn over it,
// with the level's number, name, par and traps under the tile; below the tiles a chart of par and
// traps by level number. A line per level is printed too.
//
// Exit codes: 0 written, 3 content errors (a level that does not compile), 4 the PNG could not be
// written.

#include "app/Options.h"

#include <glm/vec4.hpp>
#include <string>

class LevelSheet {
public:
    /// Colours of the drawing, for whoever reads the picture back (the tests).
    static constexpr glm::vec4 kPath{0.85f, 0.10f, 0.75f, 1.0f};
    static constexpr glm::vec4 kWall{0.20f, 0.24f, 0.30f, 1.0f};
    static constexpr glm::vec4 kFloor{0.93f, 0.93f, 0.90f, 1.0f};
    static constexpr glm::vec4 kBackground{0.98f, 0.98f, 0.97f, 1.0f};
    /// Tile layout in pixels: the square a maze is fitted in, the label band under it, the gap.
    static constexpr int kTile = 320, kLabel = 80, kGap = 24, kColumns = 6, kChart = 420;

    /// `shownAs` names the content folder in messages ("content", or the --content DIR given).
    static int Draw(const Options& o, const std::string& contentDir, const std::string& shownAs);
};
