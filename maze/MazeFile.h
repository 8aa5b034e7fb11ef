#pragma once
// MazeFile: a .maze level read from a file and compiled, for the commands that solve, draw or
// index levels (the game's own loader is given the text by the asset cache). The file is read
// as content files are: a regular file of at most AssetCache::maxFileBytes, so a FIFO or a
// device is named for what it is instead of blocking or filling memory.

#include "engine/base/SmallFile.h"
#include "engine/content/ContentErrors.h"
#include "maze/MazeModel.h"

#include <string>

class MazeFile {
public:
    /// How the read went: Ok, or why not in `read.error` (AssetCache::ReadProblem words it for
    /// content messages).
    engine::SmallFile::Result read;
    /// The compiled level, once Load succeeded.
    MazeModel model;

    /// Reads `fsPath` and compiles it: `file` names it in messages, the path's stem is the
    /// level's default name. False when it cannot be read (see `read`) or does not compile (its
    /// errors in `errors`).
    [[nodiscard]] bool Load(const std::string& fsPath, const std::string& file, engine::ContentErrors& errors);
};
