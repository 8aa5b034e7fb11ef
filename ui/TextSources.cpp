/*
 * Gathers the object trees and localisation tables that content checks read. The constructor
 * builds the scenes of the build list, then loads the prefab templates, and passes each root to
 * Add, which records the root and one table per LanguageManager found under it. Scene objects are
 * kept in built_, since roots_ holds plain pointers.
 */
#include "ui/TextSources.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/scene/GameObject.h"

#include <filesystem>

namespace Vorrel {

TextSources::TextSources(engine::AssetCache& assets) {
    engine::ContentSceneSource source(assets);
    std::vector<std::string> names;
    engine::ContentErrors ignored;  // the content check's to report
    if (source.ReadBuildList(names, ignored))
        for (const std::string& name : names) {
            // built_ grows across scenes, so this marks where the current one begins: with 4
            // objects present and 2 added, indices 4 and 5 go to Add.
            const size_t first = built_.size();
            if (!source.Build(name, built_, ignored)) continue;
            const std::string file = assets.DisplayPath(engine::ContentSceneSource::ScenePath(name));
            for (size_t i = first; i < built_.size(); ++i) Add(name, file, *built_[i], assets);
        }
    namespace fs = std::filesystem;
    const fs::path prefabs = fs::path(assets.root()) / "prefabs";
    std::error_code ec;
    // The error code replaces exceptions, so a missing prefabs folder just ends the walk.
    for (fs::recursive_directory_iterator it(prefabs, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        const std::string path = "prefabs/" + fs::relative(it->path(), prefabs).generic_string();
        std::string problem;
        // The empty scene name passed to Add is what marks a root as a prefab and sets its tables'
        // inScene to false.
        if (const engine::GameObject* root = assets.Template(path, ignored, problem))
            Add({}, assets.DisplayPath(path), *root, assets);
    }
}

void TextSources::Add(std::string scene, std::string file, const engine::GameObject& root, engine::AssetCache& assets) {
    std::vector<LanguageManager*> managers;
    root.GetComponentsInChildren(managers, true);
    for (const LanguageManager* m : managers) {
        Table& t = tables_.emplace_back();
        t.path = m->localizationText.path;
        t.shown = assets.DisplayPath(t.path);
        t.row = m->rowSeparator;
        t.column = m->columnSeparator;
        t.inScene = !scene.empty();
        t.read = engine::SmallFile::Read(assets.FullPath(t.path), 4 << 20, t.text);
        t.separatorProblem = LanguageManager::SeparatorProblem(t.row, t.column);
        // Parsing waits for a successful read and accepted separators, because the separators are
        // narrowed to char here. Otherwise `languages` stays empty and loops over it do nothing.
        if (t.read.ok() && t.separatorProblem.empty())
            t.languages = LanguageManager::Parse(t.text, char(t.row), char(t.column));
    }
    // `scene` is moved from here, so this must stay after the loop that tests whether it is empty.
    roots_.push_back({std::move(scene), std::move(file), &root});
}

}  // namespace Vorrel
