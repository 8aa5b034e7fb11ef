#pragma once
// MazeContent: what the content layer needs to know of mazes: the maze components and settings
// (for scenes, templates and the scene dump) and the template loader of ".maze" text levels,
// which compiles a level (MazeCompiler) and builds its template (MazeBuilder) with the settings
// at MazeSettings::kPath.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"

class MazeContent {
public:
    static constexpr const char* kExtension = ".maze";

    static void RegisterTypes(engine::ContentRegistry& registry);
    static void RegisterLoader(engine::AssetCache& assets);
    /// The loader itself: `file` names the level in messages; its stem is the default name.
    static engine::TemplateObject Load(const std::string& file, std::string_view text, engine::AssetCache& assets,
                                       engine::ContentErrors& errors);
};
