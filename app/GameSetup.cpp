/*
 * Connects an engine to the game's content: it registers the classes that content files can name,
 * points the asset cache at a folder, and opens the first scene. The static functions share no
 * state of their own; they meet in the engine's modules (ContentRegistry, AssetCache,
 * LevelOverride). OpenContent must therefore have run on an engine before MsaaSetting or
 * UseLevelFile reads anything from it. Install sees to this itself through Prepare, then sets the
 * level override, the build list and the scene source, and loads the scene last.
 */
#include "app/GameSetup.h"

#include "board/BliskPlayer.h"
#include "board/BoardGoal.h"
#include "board/Bubble.h"
#include "board/BubblesManager.h"
#include "cameras/CameraSwitchButton.h"
#include "cameras/Cameras.h"
#include "cameras/GameCameraController.h"
#include "core/BuildSettings.h"
#include "core/Controller.h"
#include "core/DebugConsole.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/LevelManager.h"
#include "core/LevelOverride.h"
#include "core/LevelSettings.h"
#include "core/Loader.h"
#include "core/SaveManager.h"
#include "demo/CharacterPlayer.h"
#include "demo/CharacterSkinsSelection.h"
#include "demo/GameCamera.h"
#include "demo/HasSkin.h"
#include "demo/HumanoidePlayer.h"
#include "demo/LevelDemo.h"
#include "demo/RunnerGoal.h"
#include "demo/RunnerObstacle.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/SmallFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Multisampling.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContentTypes.h"
#include "maze/MazeContent.h"
#include "cameras/CameraController.h"
#include "cameras/CameraManager.h"
#include "services/EndGameParticles.h"
#include "services/MonetizationSettings.h"
#include "services/PoolManager.h"
#include "services/PoolManagerSettings.h"
#include "services/SdkManager.h"
#include "services/SoundManager.h"
#include "services/SoundSettings.h"
#include "ui/UIContent.h"

#include <filesystem>

// The types and the maze loader go into this engine's own modules, so every further engine needs
// the call again. ListenToBoot takes no engine.
void GameSetup::RegisterContent(engine::Engine& engine) {
    RegisterContentTypes(engine.Module<engine::ContentRegistry>());
    MazeContent::RegisterLoader(engine.Module<engine::AssetCache>());
    // core/ knows no SDK: the boot's hooks are filled here (analytics then joins the hub).
    Vorrel::SDKs::Manager::ListenToBoot();
}

// The order of the lines follows the game's areas. A component or settings class that a content
// file names needs its own line here or in one of the Register functions called below.
void GameSetup::RegisterContentTypes(engine::ContentRegistry& registry) {
    using namespace Vorrel;
    registry.AddComponent<SaveManager>();
    registry.AddComponent<Loader>();
    registry.AddComponent<GameManager>();
    registry.AddComponent<Controller>();
    registry.AddComponent<LevelManager>();
    registry.AddComponent<DebugConsole>();
    registry.AddComponent<DebugConsoleButton>();
    registry.AddComponent<CameraController>();
    registry.AddComponent<CameraSwitchButton>();
    registry.AddComponent<CameraManager>();
    MazeContent::RegisterTypes(registry);
    registry.AddComponent<PoolObject>();
    registry.AddComponent<PoolManager>();
    registry.AddComponent<SoundManager>();
    registry.AddComponent<EndGameParticles>();
    registry.AddComponent<PEDestoryTimed>();
    UIContent::Register(registry);
    // Demo characters, their cameras and the keyed camera switcher.
    registry.AddComponent<Demo::HasSkin>();
    registry.AddComponent<Demo::CharacterSkinsSelection>();
    registry.AddComponent<Demo::HumanoidePlayer>();
    registry.AddComponent<Demo::GameCamera>();
    registry.AddComponent<Demo::LevelDemo>();
    // The leading :: picks the class at global scope. Vorrel's names are visible here too, so a
    // plain name declared in both places would be ambiguous.
    registry.AddComponent<::Character>();
    registry.AddComponent<::CharacterPlayer>();
    registry.AddComponent<::RunnerGoal>();
    registry.AddComponent<::RunnerObstacle>();
    registry.AddComponent<::GameCameraController>();
    registry.AddComponent<::Cameras>();
    // The bubble board.
    registry.AddComponent<::Bubble>();
    registry.AddComponent<Vorrel::BliskPlayer>();
    registry.AddComponent<::BubblesManager>();
    registry.AddComponent<::BoardGoal>();
    // The engine's components that the game's scenes use.
    engine::RenderContent::Register(registry);
    engine::PhysicsContent::Register(registry);
    engine::RegisterUiContentTypes(registry);
    registry.AddComponent<engine::AudioSource>();
    // Settings are whole asset files rather than parts of an object, hence the separate call.
    // MsaaSetting casts what it reads to GameSettings, so that class has to stay in this list.
    registry.AddSettings<BuildSettings>();
    registry.AddSettings<GameSettings>();
    registry.AddSettings<LevelSettings>();
    registry.AddSettings<Monetization::MonetizationSettings>();
    registry.AddSettings<PoolManagerSettings>();
    registry.AddSettings<SoundSettings>();
}

// There are two ways to the template: by content path through the cache, or straight from a file
// elsewhere. Both end in a plain pointer in LevelOverride, so the template has to live as long as
// the override is in use. On failure the override keeps what it held before.
bool GameSetup::UseLevelFile(engine::Engine& engine, const std::string& file) {
    namespace fs = std::filesystem;
    engine::AssetCache& assets = engine.Module<engine::AssetCache>();
    engine::ContentErrors errors;
    std::string problem;
    const engine::GameObject* level = nullptr;
    // A file inside the content folder is the same asset as the catalogue's (named the same way
    // in messages); any other file is read where it lies.
    std::error_code ec;
    // Both paths are made absolute, with links and ".." resolved, so that comparing them part by
    // part is meaningful. The error_code forms do not throw; a path that cannot be resolved comes
    // back empty and fails the test for a file inside the folder.
    const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path root = fs::weakly_canonical(fs::absolute(assets.root(), ec), ec);
    const fs::path inside = full.lexically_relative(root);
    // With the root /game/content, /game/content/levels/01.maze gives "levels/01.maze" and counts
    // as inside, while /tmp/x.maze gives "../../tmp/x.maze" and does not. An empty result means
    // the two paths have no relative form.
    if (!inside.empty() && *inside.begin() != ".." && fs::is_regular_file(full, ec)) {
        level = assets.Template(inside.generic_string(), errors, problem);
    } else if (const engine::SmallFile::Result there = engine::SmallFile::Inspect(file); !there.ok()) {
        problem = "--level " + file + ": " + there.error;  // what stands there, if anything
    } else {
        level = assets.TemplateFromFile(file, errors);
    }
    // These lines are logged even when a level came back; only a null level makes the call fail.
    for (const std::string& line : errors.lines()) engine::Log::Error(line);
    if (!level) {
        if (!problem.empty()) engine::Log::Error(problem);
        return false;
    }
    engine.Module<Vorrel::LevelOverride>().level = level;
    return true;
}

// Registration comes before the cache is handed out, so the caller's first template or settings
// request already finds the types and the maze loader in place.
engine::AssetCache& GameSetup::OpenContent(engine::Engine& engine, const std::string& contentDir,
                                           const std::string& shownAs) {
    RegisterContent(engine);
    engine::AssetCache& assets = engine.Module<engine::AssetCache>();
    assets.SetRoot(contentDir);
    assets.SetDisplayName(shownAs);
    return assets;
}

// The first call wins. When a caller has prepared with its own `shownAs`, the later call from
// Install, which passes no name, does not set the display name back to "content". The flag belongs
// to this object and not to the engine, so one GameSetup serves one engine.
void GameSetup::Prepare(engine::Engine& engine, const std::string& contentDir, const std::string& shownAs) {
    if (prepared_) return;
    prepared_ = true;
    OpenContent(engine, contentDir, shownAs);
}

int GameSetup::MsaaSetting(engine::Engine& engine) {
    engine::ContentErrors errors;
    std::string problem;
    // The cast gives null both when nothing was loaded and when the asset is of another class.
    // `errors` and `problem` are dropped on purpose here, and the answer is then the automatic
    // choice.
    const auto* settings = dynamic_cast<const Vorrel::GameSettings*>(
        engine.Module<engine::AssetCache>().Settings("settings/GameSettings.json", errors, problem));
    if (!settings || settings->msaa == engine::kMsaaAutomatic) return engine::kMsaaAutomatic;
    if (engine::IsMsaaSetting(settings->msaa)) return settings->msaa;
    // A count such as 3 ends up here: it is reported, and the run goes on with the automatic
    // choice instead of stopping.
    engine::Log::Warning("content/settings/GameSettings.json: field \"msaa\": " + std::to_string(settings->msaa) +
                         " is not 0, 2 or 4 samples a pixel (-1 or no field: automatic); drawing with the automatic choice");
    return engine::kMsaaAutomatic;
}

// Each step needs the one before it: the cache must have its root before a level or the build list
// is read, and the level override must be set before the first scene loads. The first step that
// fails ends the start with false.
bool GameSetup::Install(engine::Engine& engine, const std::string& firstScene, const std::string& contentDir,
                        const std::string& levelFile) {
    Prepare(engine, contentDir);
    engine::AssetCache& assets = engine.Module<engine::AssetCache>();
    if (!levelFile.empty() && !UseLevelFile(engine, levelFile)) return false;
    scenes_ = std::make_unique<engine::ContentSceneSource>(assets);

    engine::ContentErrors errors;
    std::vector<std::string> buildList;
    if (!scenes_->ReadBuildList(buildList, errors)) {
        for (const std::string& line : errors.lines()) engine::Log::Error(line);
        return false;
    }
    engine.scenes().SetBuildList(std::move(buildList));
    // The engine gets a plain pointer while `scenes_` keeps the ownership, so this GameSetup must
    // stay alive as long as the engine may load scenes.
    engine.scenes().SetSource(scenes_.get());
    // The list was moved into the engine above, so it is read back from there. With no scene
    // named, it must hold at least one entry.
    const std::string first = firstScene.empty() ? engine.scenes().buildList().front() : firstScene;
    return engine.scenes().LoadNow(first, engine::LoadSceneMode::Single);
}
