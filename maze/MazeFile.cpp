/*
 * Reads a level from disk and compiles it only if the read succeeded; a failed read leaves model
 * and errors untouched.
 */
#include "maze/MazeFile.h"

#include "engine/content/AssetCache.h"
#include "maze/MazeCompiler.h"

#include <filesystem>

bool MazeFile::Load(const std::string& fsPath, const std::string& file, engine::ContentErrors& errors) {
    std::string text;
    read = engine::SmallFile::Read(fsPath, engine::AssetCache::maxFileBytes, text);
    return read.ok() && MazeCompiler::Compile(text, file, std::filesystem::path(fsPath).stem().string(), model, errors);
}
