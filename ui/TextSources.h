#pragma once
// TextSources: what the text checks of `--check-content` read, built once for all of them: the
// build list's scenes and the prefabs as templates, and the localisation table of every
// LanguageManager in them, read and split into its languages. Scene and template errors are not
// kept here: the content check reports those.

#include "engine/base/SmallFile.h"
#include "engine/content/AssetCache.h"
#include "engine/scene/SceneManager.h"
#include "ui/LanguageManager.h"

#include <string>
#include <vector>

namespace Vorrel {

class TextSources {
public:
    /// A scene of the build list, or a prefab (then `scene` is empty), with its file as messages
    /// name it.
    struct Root {
        std::string scene;
        std::string file;
        const engine::GameObject* root = nullptr;
    };
    /// The table a LanguageManager names.
    struct Table {
        std::string path;   ///< content path
        std::string shown;  ///< as messages name it
        int row = '\n', column = ',';
        bool inScene = false;          ///< named in a scene of the build list (not only a prefab)
        engine::SmallFile::Result read;
        std::string text;              ///< the whole file, when read
        std::string separatorProblem;  ///< LanguageManager::SeparatorProblem; empty when they split
        std::vector<LanguageSupported> languages;  ///< parsed when read and splittable
    };

    explicit TextSources(engine::AssetCache& assets);
    TextSources(const TextSources&) = delete;
    TextSources& operator=(const TextSources&) = delete;

    const std::vector<Root>& roots() const { return roots_; }
    const std::vector<Table>& tables() const { return tables_; }

private:
    void Add(std::string scene, std::string file, const engine::GameObject& root, engine::AssetCache& assets);

    std::vector<engine::TemplateObject> built_;  // the scenes' objects, kept alive for roots_
    std::vector<Root> roots_;
    std::vector<Table> tables_;
};

}  // namespace Vorrel
