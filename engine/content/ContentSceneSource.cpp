/*
 * Turns a scene name into template objects by reading the scene's JSON document and handing its
 * "objects" value to an ObjectLoader, and reads the list of scene names from its own document. The
 * string overload of Build wraps the list overload and joins the errors into one text. Both
 * readers gather results in a local vector and touch the caller's output only on success, so a
 * failed call leaves `roots` or `names` as it was.
 */
#include "engine/content/ContentSceneSource.h"

#include "engine/content/ObjectLoader.h"

#include <unordered_set>

namespace engine {

bool ContentSceneSource::Build(const std::string& name, std::vector<TemplateObject>& roots, std::string& errors) {
    ContentErrors list;
    bool ok = Build(name, roots, list);
    errors = list.Text();
    return ok;
}

bool ContentSceneSource::Build(const std::string& name, std::vector<TemplateObject>& roots, ContentErrors& errors) {
    const std::string path = ScenePath(name);
    const std::string shown = assets_.DisplayPath(path);
    if (std::string bad = AssetCache::CheckPath(path); !bad.empty()) {
        errors.Add(shown, {}, "", "\"" + name + "\" is not a scene name");
        return false;
    }
    JsonValue doc;
    if (!assets_.ReadDocument(path, doc, errors)) return false;
    if (!doc.isObject()) {
        errors.Add(shown, doc.pos, "", "a scene is an object {\"objects\": [...]}, found " + doc.Describe());
        return false;
    }
    // An unknown key is remembered in `ok` and doesn't end the load, so one run reports it along
    // with the errors inside "objects".
    bool ok = true;
    for (const JsonValue::Member& m : doc.members())
        if (m.key != "objects") {
            errors.Add(shown, m.keyPos, "", "a scene has no \"" + m.key + "\" (it has \"objects\")");
            ok = false;
        }
    const JsonValue* objects = doc.Find("objects");
    if (!objects) return ok;  // an empty scene
    std::vector<TemplateObject> built;
    ObjectLoader loader(path, assets_, errors);
    // The loader stands first in the condition so that it runs, and reports its errors, even when
    // `ok` is already false.
    if (!loader.Build(*objects, built) || !ok) return false;
    for (TemplateObject& t : built) roots.push_back(std::move(t));
    return true;
}

bool ContentSceneSource::ReadBuildList(std::vector<std::string>& names, ContentErrors& errors) const {
    const std::string path = "scenes/build.json";
    const std::string shown = assets_.DisplayPath(path);
    JsonValue doc;
    if (!assets_.ReadDocument(path, doc, errors)) return false;
    if (!doc.isArray() || doc.items().empty()) {
        errors.Add(shown, doc.pos, "", "the build list is an array of scene names, boot scene first, e.g. [\"boot\"]");
        return false;
    }
    // `errors` may already hold lines from earlier work, so only the growth of reported() tells
    // whether this list failed; size() would miss a repeated line.
    const size_t before = errors.reported();
    std::vector<std::string> out;
    std::unordered_set<std::string> listed;
    // A bad entry doesn't end the loop: for ["A", "A", "B"], with both files present, the second
    // "A" is reported, "B" is still checked, and `names` stays unchanged.
    for (const JsonValue& item : doc.items()) {
        if (!item.isString() || item.string().empty() || !AssetCache::CheckPath(ScenePath(item.string())).empty()) {
            errors.Add(shown, item.pos, "", "expected a scene name, found " + item.Describe());
        } else if (!assets_.Exists(ScenePath(item.string()))) {
            errors.Add(shown, item.pos, "", "scene \"" + item.string() + "\" has no file " +
                                                assets_.DisplayPath(ScenePath(item.string())));
        } else if (!listed.insert(item.string()).second) {
            errors.Add(shown, item.pos, "", "scene \"" + item.string() + "\" is listed twice");
        } else {
            out.push_back(item.string());
        }
    }
    if (errors.reported() != before) return false;
    names = std::move(out);
    return true;
}

}  // namespace engine
