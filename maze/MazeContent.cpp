/*
 * Connects maze levels to the content layer and turns a level's text into a template. Load
 * compiles the text first, then fetches the shared settings, then builds, and a failure in either
 * of the first two steps returns null before the builder runs. It keeps no state between levels,
 * so a plain function pointer serves as the loader.
 */
#include "maze/MazeContent.h"

#include "maze/MazeBuilder.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeSettings.h"
#include "maze/TunnixArrival.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixLevelPartCameraTarget.h"
#include "maze/TunnixLocker.h"
#include "maze/TunnixPlayer.h"
#include "maze/TunnixWall.h"

#include <filesystem>

void MazeContent::RegisterTypes(engine::ContentRegistry& registry) {
    registry.AddComponent<TunnixLevel>();
    registry.AddComponent<TunnixLevelPart>();
    registry.AddComponent<TunnixBubbleBehaviour>();
    registry.AddComponent<TunnixLocker>();
    registry.AddComponent<TunnixWall>();
    registry.AddComponent<TunnixLevelPartCameraTarget>();
    registry.AddComponent<TunnixArrival>();
    registry.AddComponent<TunnixPlayer>();
    registry.AddSettings<MazeSettings>();
}

void MazeContent::RegisterLoader(engine::AssetCache& assets) { assets.AddTemplateLoader(kExtension, &MazeContent::Load); }

engine::TemplateObject MazeContent::Load(const std::string& file, std::string_view text, engine::AssetCache& assets,
                                         engine::ContentErrors& errors) {
    MazeModel model;
    // The stem drops folder and extension: content/levels/02.maze gets the default name 02.
    if (!MazeCompiler::Compile(text, file, std::filesystem::path(file).stem().string(), model, errors)) return nullptr;
    std::string problem;
    // Counted after compiling, so a later rise comes from the settings lookup alone.
    const size_t before = errors.reported();
    const auto* settings = dynamic_cast<const MazeSettings*>(assets.Settings(MazeSettings::kPath, errors, problem));
    // The cast also gives null for settings of another type.
    if (!settings) {
        // Skipped when the lookup added its own errors and left no problem text, which avoids
        // reporting twice.
        if (errors.reported() == before || !problem.empty())
            errors.Add(file, {}, "", "its maze settings cannot be loaded: " +
                                         (problem.empty() ? std::string(MazeSettings::kPath) + " is not a MazeSettings" : problem));
        return nullptr;
    }
    return MazeBuilder::Build(model, *settings, file, errors);
}
