#include "engine/content/ContentCheck.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSceneSource.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// Content paths of the files ending in `extension` under `folder` (empty: the whole content
// folder), sorted.
std::vector<std::string> FilesOf(const AssetCache& assets, const std::string& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root(assets.root());
    for (fs::recursive_directory_iterator it(folder.empty() ? root : root / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        out.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> JsonFiles(const AssetCache& assets, const std::string& folder) {
    return FilesOf(assets, folder, ".json");
}

}  // namespace

bool ContentCheck::Run(AssetCache& assets, ContentErrors& errors) {
    ContentSceneSource scenes(assets);
    std::vector<std::string> buildList;
    (void)scenes.ReadBuildList(buildList, errors);
    for (const std::string& path : JsonFiles(assets, "scenes")) {
        if (path == "scenes/build.json") continue;
        std::string name = path.substr(7, path.size() - 7 - 5);  // "scenes/" ... ".json"
        std::vector<TemplateObject> roots;
        (void)scenes.Build(name, roots, errors);
    }
    std::string problem;
    for (const std::string& path : JsonFiles(assets, "prefabs")) (void)assets.Template(path, errors, problem);
    for (const std::string& path : JsonFiles(assets, "settings")) (void)assets.Settings(path, errors, problem);
    // Templates in the forms of registered loaders (text levels), wherever they lie.
    for (const std::string& extension : assets.TemplateExtensions())
        for (const std::string& path : FilesOf(assets, "", extension)) (void)assets.Template(path, errors, problem);
    // Other folders hold files in other modules' forms (materials, meshes...): each must be JSON,
    // and one that names a registered settings type is loaded as that asset.
    for (const std::string& path : JsonFiles(assets, "")) {
        if (path.starts_with("scenes/") || path.starts_with("prefabs/") || path.starts_with("settings/")) continue;
        JsonValue doc;
        if (!assets.ReadDocument(path, doc, errors) || !doc.isObject()) continue;
        const JsonValue* type = doc.Find("type");
        if (type && type->isString() && assets.registry().FindSettings(type->string()))
            (void)assets.Settings(path, errors, problem);
    }
    return errors.empty();
}

}  // namespace engine
