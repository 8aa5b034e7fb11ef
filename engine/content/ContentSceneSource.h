#pragma once
// ContentSceneSource: scenes from content files. Scene "Name" is content/scenes/Name.json:
//   { "objects": [ ...object descriptions (see ObjectLoader)... ] }
// and the build list is content/scenes/build.json, an array of scene names (index 0 boots).
// A scene with any error builds nothing: Build returns false with every error, one a line, and
// the scene manager keeps the running scenes.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"
#include "engine/scene/SceneManager.h"

#include <string>
#include <vector>

namespace engine {

class ContentSceneSource : public SceneSource {
public:
    /// Uses the engine's asset cache (and its content folder) for templates and settings.
    explicit ContentSceneSource(AssetCache& assets) : assets_(assets) {}

    bool Build(const std::string& name, std::vector<TemplateObject>& roots, std::string& errors) override;
    /// The same, with the errors as a list.
    bool Build(const std::string& name, std::vector<TemplateObject>& roots, ContentErrors& errors);

    /// Reads content/scenes/build.json. False with the errors when it is missing or malformed or
    /// names a scene that has no file.
    bool ReadBuildList(std::vector<std::string>& names, ContentErrors& errors) const;

    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

private:
    AssetCache& assets_;
};

}  // namespace engine
