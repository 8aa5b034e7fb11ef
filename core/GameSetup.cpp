/*
 * Connects the engine to the game's content: the asset root, the build list, the source of the
 * scenes and the first scene to open.
 */
#include "core/GameSetup.h"

#include "engine/platform/Log.h"

void GameSetup::RegisterContentTypes(engine::ContentRegistry& registry) {
    (void)registry;  // the game's components join here as they are written
}

bool GameSetup::Install(engine::Engine& engine, const std::string& firstScene, const std::string& contentDir) {
    RegisterContentTypes(engine.Module<engine::ContentRegistry>());
    engine::AssetCache& assets = engine.Module<engine::AssetCache>();
    assets.SetRoot(contentDir);
    scenes_ = std::make_unique<engine::ContentSceneSource>(assets);

    engine::ContentErrors errors;
    std::vector<std::string> buildList;
    // A failed read logs the collected errors and stops before the scene manager is changed.
    if (!scenes_->ReadBuildList(buildList, errors)) {
        for (const std::string& line : errors.lines()) engine::Log::Error(line);
        return false;
    }
    engine.scenes().SetBuildList(std::move(buildList));
    // A bare pointer: scenes_ keeps ownership, so this object must outlive the engine's use of it.
    engine.scenes().SetSource(scenes_.get());
    const std::string first = firstScene.empty() ? engine.scenes().buildList().front() : firstScene;
    return engine.scenes().LoadNow(first, engine::LoadSceneMode::Single);
}
