#pragma once
// MazeCompiler: reads the text of a .maze level into a MazeModel, reporting every problem of the
// file in one pass as "content/levels/02.maze:7:10: message".
//
// Format:
//   Header: `key: value` lines up to the first empty line; `;` starts a comment anywhere.
//     name          default: the file's stem
//     avatar        Man | Ball | Finger (default Man)
//     speed         required; 0 < speed <= 45 units per second
//     gradient      1 to 8 colours #RRGGBB, keys evenly spaced (default: the maze settings')
//     gradientStep  required; a whole number >= 1
//     par           the fewest swipes that win (a whole number >= 1); optional here, but
//                   `--check-content` wants it right on every shipped level
//   Grid, one character a cell, at most 128 x 128:
//     #  wall           A  the arrival wall (once)      S  the avatar's start (once, no bubble)
//     .  floor          o  floor with a bubble          =  bridge       b  bridge with a bubble
//     G  gate           :  the start section's exit (once; a passage with no gate)
//     (space)  void; floor may not touch it
// Sections: floor regions (4-neighbour over S . o = b) split at G and :. The start region exits
// through ':'; every further region exits through one G into the next; the region after the last
// G is the arrival region, holding the one floor cell in front of A. Passages are one-cell
// straight corridors between two regions; the start and arrival regions hold no bubble and every
// gated section holds at least one.

#include "engine/content/ContentErrors.h"
#include "maze/MazeModel.h"

#include <string>
#include <string_view>

class MazeCompiler {
public:
    /// Compiles `text`; `file` is how messages name it ("content/levels/02.maze"), `stem` the
    /// default level name. Returns false when `errors` got anything; `out` is then incomplete.
    [[nodiscard]] static bool Compile(std::string_view text, const std::string& file, const std::string& stem,
                                      MazeModel& out, engine::ContentErrors& errors);
};
