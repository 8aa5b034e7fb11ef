#pragma once
// tunnix --generate DIR: writes new maze levels to a difficulty (MazeGenerator). Every level is
// compiled, solved and built as the game builds it before it is written, carries the header the
// shipped levels have (its `par` the solver's), and differs in shape (rotations and mirror images
// counted as the same) from every shipped level, every level already in DIR and every other one
// written. Files are DIR/01.maze, DIR/02.maze, ...; one already there is never overwritten
// without --force.
//
// Exit codes: 0 every level written, 6 the asked ranges could not be met within the bounded
// search (the message says which and how close it came; the levels before it are written),
// 2 DIR cannot be written or a file would be overwritten, 3 a level failed its own check.

#include "app/Options.h"

#include <string>

/// `shownAs` names the content folder in messages ("content", or the --content DIR given).
int GenerateLevels(const Options& o, const std::string& contentDir, const std::string& shownAs);
