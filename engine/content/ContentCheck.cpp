#include "engine/content/ContentCheck.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/ContentSceneSource.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// Content paths of the entries ending in `extension` under `folder` (empty: the whole content folder), sorted.
// The walk never stops early: a folder it cannot open is an error and the rest is still walked.
// Entries that are not regular files (links to nowhere, pipes, folders named *.json) are listed
// too, so that reading them reports why they cannot be content. Links to folders are not
// followed, which keeps a link cycle from walking forever.
std::vector<std::string> FilesOf(const AssetCache& assets, const std::string& folder, const std::string& extension,
                                 ContentErrors& errors) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root(assets.root());
    const fs::path start = folder.empty() ? root : root / folder;
    std::vector<fs::path> pending{start};
    while (!pending.empty()) {
        const fs::path dir = std::move(pending.back());
        pending.pop_back();
        std::error_code ec;
        fs::directory_iterator it(dir, ec), end;
        if (ec) {
            // A missing top folder is simply empty; anything else is a folder that hides content.
            if (!(dir == start && ec == std::errc::no_such_file_or_directory))
                errors.Add(assets.DisplayPath(dir.lexically_relative(root).generic_string()), {}, "",
                           "cannot read the folder: " + ec.message());
            continue;
        }
        for (; it != end; it.increment(ec)) {
            std::error_code typeEc;
            const fs::file_status status = it->symlink_status(typeEc);
            if (fs::is_directory(status)) pending.push_back(it->path());
            else if (it->path().extension() == extension) out.push_back(it->path().lexically_relative(root).generic_string());
        }
        if (ec)
            errors.Add(assets.DisplayPath(dir.lexically_relative(root).generic_string()), {}, "",
                       "reading the folder failed part way: " + ec.message());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> JsonFiles(const AssetCache& assets, const std::string& folder, ContentErrors& errors) {
    return FilesOf(assets, folder, ".json", errors);
}

// Reads the file only to report why it cannot be loaded, when it is not a regular file: the
// asset cache treats such paths as missing and would say nothing here.
bool Loadable(const AssetCache& assets, const std::string& path, ContentErrors& errors) {
    if (assets.Exists(path)) return true;
    JsonValue doc;
    if (!assets.ReadDocument(path, doc, errors)) return false;
    return true;
}

}  // namespace

bool ContentCheck::Run(AssetCache& assets, ContentErrors& errors) {
    ContentSceneSource scenes(assets);
    std::vector<std::string> buildList;
    (void)scenes.ReadBuildList(buildList, errors);
    for (const std::string& path : JsonFiles(assets, "scenes", errors)) {
        if (path == "scenes/build.json") continue;
        std::string name = path.substr(7, path.size() - 7 - 5);  // "scenes/" ... ".json"
        std::vector<TemplateObject> roots;
        (void)scenes.Build(name, roots, errors);
    }
    std::string problem;
    for (const std::string& path : JsonFiles(assets, "prefabs", errors))
        if (Loadable(assets, path, errors)) (void)assets.Template(path, errors, problem);
    for (const std::string& path : JsonFiles(assets, "settings", errors))
        if (Loadable(assets, path, errors)) (void)assets.Settings(path, errors, problem);
    // Templates in the forms of registered loaders (text levels), wherever they lie.
    for (const std::string& extension : assets.TemplateExtensions())
        for (const std::string& path : FilesOf(assets, "", extension, errors))
            if (Loadable(assets, path, errors)) (void)assets.Template(path, errors, problem);
    // Other folders hold files in other modules' forms (materials, meshes...): each must be JSON,
    // and one that names a registered settings type is loaded as that asset.
    for (const std::string& path : JsonFiles(assets, "", errors)) {  // repeated lines are kept once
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
