#pragma once
// GameSetup: what the executable needs from the game: the content types it registers, where
// its scenes come from (the content folder) and the first scene to open.

#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/scene/Engine.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>

class GameSetup {
public:
    /// Registers the game's components and settings assets with the content registry. Every
    /// class that content files name is listed here.
    static void RegisterContentTypes(engine::ContentRegistry& registry);
    /// The content types, the template loaders of the game's own file forms (text levels), and
    /// the outside SDKs wired into the boot.
    static void RegisterContent(engine::Engine& engine);

    /// Registers the content types, points the asset cache at `contentDir`, loads `levelFile` as
    /// the level of every game when given, reads the build list and opens `firstScene` (empty:
    /// build index 0). Returns false, with the errors logged,
    /// when the game cannot start (missing build list, a first scene with errors).
    bool Install(engine::Engine& engine, const std::string& firstScene, const std::string& contentDir,
                 const std::string& levelFile = {});
    /// The content set-up of every run and content tool: RegisterContent, and the asset cache
    /// pointed at `contentDir` and named `shownAs` in messages ("content", or the --content DIR
    /// as given). Returns the asset cache.
    static engine::AssetCache& OpenContent(engine::Engine& engine, const std::string& contentDir,
                                           const std::string& shownAs);
    /// The first step of Install on its own (OpenContent, once), so settings can be read before
    /// the game starts (the window's samples).
    void Prepare(engine::Engine& engine, const std::string& contentDir, const std::string& shownAs = "content");
    /// GameSettings.msaa of the content (after Prepare): 0, 2 or 4, else kMsaaAutomatic (unset,
    /// or a file that does not load: the game's own load reports that; a count the renderer
    /// does not take is reported here).
    static int MsaaSetting(engine::Engine& engine);
    /// Loads `file` (a file system path: a .maze level, or a template inside the content folder)
    /// as the level of every game of the run. False, with the errors logged, when it fails.
    static bool UseLevelFile(engine::Engine& engine, const std::string& file);
    static glm::vec4 BackgroundColour() { return {0.36f, 0.62f, 0.86f, 1.0f}; }

private:
    std::unique_ptr<engine::ContentSceneSource> scenes_;
    bool prepared_ = false;
};
