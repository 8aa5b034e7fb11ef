/*
 * Loads settings assets and templates on first request and keeps each result, or its errors, in an
 * entry keyed by path. Settings and Template go through Fetch, where Begin finds or creates the
 * entry and a load method fills it. Loaders receive the cache itself, so a load can come back for
 * further assets; the stacks loading_ and loadingEntries_ follow that nesting. Begin uses them to
 * limit the depth and to note in each entry which assets it requested. SourceFiles and
 * ReloadTemplate later walk those notes to find what a template was built from.
 */
#include "engine/content/AssetCache.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/base/JsonReader.h"
#include "engine/content/NameHint.h"
#include "engine/content/ObjectLoader.h"
#include "engine/platform/Log.h"
#include "engine/base/SmallFile.h"

#include <algorithm>
#include <filesystem>

namespace engine {

#ifndef TUNNIX_GENERATED_CONTENT_DIR
#define TUNNIX_GENERATED_CONTENT_DIR ""
#endif

AssetCache::AssetCache(Engine& engine)
    : registry_(engine.Module<ContentRegistry>()), generatedRoot_(TUNNIX_GENERATED_CONTENT_DIR) {}

AssetCache::~AssetCache() = default;

// The entries own their assets, so clearing them destroys every object that Settings, Template or
// TemplateFromFile has handed out.
void AssetCache::SetRoot(std::string dir) {
    root_ = std::move(dir);
    entries_.clear();
    files_.clear();
}

std::string AssetCache::FullPath(std::string_view path) const {
    std::filesystem::path own = std::filesystem::path(root_) / std::filesystem::path(path);
    if (generatedRoot_.empty()) return own.string();
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) return own.string();
    std::filesystem::path made = std::filesystem::path(generatedRoot_) / std::filesystem::path(path);
    // When neither folder has the file, the content folder's path is returned, so later failures
    // refer to that one. The error_code overloads keep a failed lookup from throwing.
    return std::filesystem::exists(made, ec) ? made.string() : own.string();
}

std::string AssetCache::CheckPath(std::string_view path) {
    if (path.empty()) return "the asset path is empty";
    bool bad = path.front() == '/' || path.find('\\') != std::string_view::npos;
    // The loop also runs with start equal to the size, which catches a trailing slash: for "a/"
    // the second round starts at 2, finds an empty part and refuses the path. For "a/b" start ends
    // at 4, past the size of 3.
    for (size_t start = 0; !bad && start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        bad = part.empty() || part == "." || part == "..";
        start = end + 1;
    }
    if (!bad) return {};
    std::string message(1, '"');
    message.append(path);
    message.append("\" is not a path inside the content folder (write it like \"settings/Game.json\")");
    return message;
}

std::string AssetCache::MissingAsset(std::string_view path) const {
    const SmallFile::Result there = SmallFile::Inspect(FullPath(path));
    if (there.status == SmallFile::Status::Missing) return "no such asset \"" + std::string(path) + "\"";
    return "asset \"" + std::string(path) + "\" cannot be used: " + there.error;
}

std::string AssetCache::CheckFile(std::string_view path) {
    const auto check = fileChecks_.find(std::filesystem::path(path).extension().string());
    // An extension without a check returns before anything is stored, so only answers that a check
    // really gave are remembered.
    if (check == fileChecks_.end()) return {};
    std::string key(path);
    if (auto known = fileChecked_.find(key); known != fileChecked_.end()) return known->second;
    std::string why = check->second(FullPath(path));
    if (!why.empty()) why = "asset \"" + key + "\" cannot be used: " + why;
    // A good file is remembered as an empty string, so it is not opened a second time either.
    return fileChecked_.emplace(std::move(key), std::move(why)).first->second;
}

bool AssetCache::Exists(std::string_view path) const {
    std::error_code ec;
    // Only a regular file counts, so a directory of that name does not exist as an asset;
    // MissingAsset then words the difference.
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

bool AssetCache::ReadText(const std::string& fsPath, std::string& text, std::string& error) {
    SmallFile::Result read = SmallFile::Read(fsPath, maxFileBytes, text);
    if (read.ok()) return true;
    error = ReadProblem(read);
    return false;
}

std::string AssetCache::ReadProblem(const SmallFile::Result& read) {
    return read.status == SmallFile::Status::Missing ? "cannot read the file" : "cannot read the file: " + read.error;
}

bool AssetCache::ReadDocument(std::string_view path, JsonValue& doc, ContentErrors& errors) const {
    std::string text;
    SmallFile::Result read = SmallFile::Read(FullPath(path), maxFileBytes, text);
    if (!read.ok()) {
        errors.Add(DisplayPath(path), {}, "", ReadProblem(read));
        return false;
    }
    JsonReader::Result r = JsonReader::Parse(text, doc);
    if (!r.ok) {
        errors.Add(DisplayPath(path), r.errorPos, "", "malformed JSON: " + r.error);
        return false;
    }
    return true;
}

// Looks up or starts the entry of `path`. `ready` tells the caller the entry is finished
// (loaded or failed); otherwise the caller loads it.
AssetCache::Entry* AssetCache::Begin(const std::string& path, ContentErrors& errors, std::string& problem, bool& ready) {
    ready = false;
    // Noted before any check below, so a missing or failed asset is recorded too. If a missing
    // file is created later, ReloadTemplate can tell that whatever asked for it is out of date.
    if (!loadingEntries_.empty()) {  // what the asset being loaded is built from
        std::vector<std::string>& uses = loadingEntries_.back()->uses;
        if (std::find(uses.begin(), uses.end(), path) == uses.end()) uses.push_back(path);
    }
    auto it = entries_.find(path);
    if (it != entries_.end()) {
        Entry& e = it->second;
        // An entry still loading can only be met from inside its own load: if A names B and B
        // names A, the second request for A ends here instead of recursing forever.
        if (e.loading) {
            problem = "asset \"" + path + "\" refers back to itself while it loads";
            return nullptr;
        }
        ready = true;
        if (e.failed) {
            // The stored errors are handed out again, so each asker gets the cause without the
            // file being read again.
            errors.Append(e.errors);
            problem = "asset \"" + path + "\" has errors";
            return nullptr;
        }
        return &e;
    }
    // No entry is made for a missing file, so a later request looks on disk again.
    if (!Exists(path)) {
        problem = MissingAsset(path);
        return nullptr;
    }
    // Finished entries have returned above, so the limit applies only to new loads: with 32 paths
    // in progress, a 33rd is refused. Paths in files_ are not pushed on loading_ and do not count.
    if (loading_.size() >= size_t(maxTemplateDepth)) {
        problem = "templates and assets that name each other nest more than " + std::to_string(maxTemplateDepth) +
                  " deep here; the chain starts at " + DisplayPath(loading_.front());
        return nullptr;
    }
    // Nested loads may add entries while this one is in use; an unordered_map keeps references to
    // its elements valid when it grows, so the pointer returned here holds.
    Entry& e = entries_[path];
    e.loading = true;
    return &e;
}

// Loads `path` with `load` on first request; a load with errors hands them to `errors`.
AssetCache::Entry* AssetCache::Fetch(const std::string& path, ContentErrors& errors, std::string& problem,
                                     void (AssetCache::*load)(const std::string&, Entry&)) {
    bool ready;
    Entry* e = Begin(path, errors, problem, ready);
    if (!e || ready) return e;
    loading_.push_back(path);
    loadingEntries_.push_back(e);
    (this->*load)(path, *e);
    loadingEntries_.pop_back();
    loading_.pop_back();
    e->loading = false;
    // Whether a load failed is judged only by the errors it left in its entry, so a load method
    // has to add one for every failure.
    e->failed = !e->errors.empty();
    if (!e->failed) return e;
    errors.Append(e->errors);
    problem = "asset \"" + path + "\" has errors";
    return nullptr;
}

const SettingsAsset* AssetCache::Settings(const std::string& path, ContentErrors& errors, std::string& problem) {
    Entry* e = Fetch(path, errors, problem, &AssetCache::LoadSettings);
    if (!e) return nullptr;
    // Both kinds share entries_, and the first request decides which loader runs. A path already
    // loaded as a template is therefore found here without settings, and the result is null.
    if (!e->settings) problem = "asset \"" + path + "\" is a template, not a settings asset";
    return e->settings.get();
}

const GameObject* AssetCache::Template(const std::string& path, ContentErrors& errors, std::string& problem) {
    Entry* e = Fetch(path, errors, problem, &AssetCache::LoadTemplate);
    if (!e) return nullptr;
    if (!e->root) problem = "asset \"" + path + "\" is a settings asset, not a template";
    return e->root.get();
}

// Fills `e` with a settings asset in stages: parse, find the type, create the object, read its
// fields, then let it check itself. The object is held locally until the end, so an early return
// destroys it and leaves e.settings null.
void AssetCache::LoadSettings(const std::string& path, Entry& e) {
    JsonValue doc;
    if (!ReadDocument(path, doc, e.errors)) return;
    const std::string shown = DisplayPath(path);
    const JsonValue* type = doc.isObject() ? doc.Find("type") : nullptr;
    if (!type || !type->isString()) {
        e.errors.Add(shown, doc.pos, "", "a settings asset is an object naming its \"type\", e.g. {\"type\": \"GameSettings\", ...}");
        return;
    }
    const SettingsType* st = registry_.FindSettings(type->string());
    if (!st) {
        e.errors.Add(shown, type->pos, "",
                     "no settings asset type \"" + type->string() + "\" is registered" +
                         NameHint::DidYouMean(type->string(), registry_.SettingsNames()));
        return;
    }
    std::unique_ptr<SettingsAsset> asset(st->create());
    asset->assetPath_ = path;
    FieldReader reader(shown, *this, e.errors, nullptr);
    reader.ReadFields(*st->fields, st->fields->fromSettings(*asset), doc, st->name, {"type"});
    // CheckLoaded runs only on an object whose fields were all read without error, so it need not
    // cope with half-read values.
    if (!e.errors.empty()) return;
    std::vector<SettingsAsset::FieldProblem> problems;
    asset->CheckLoaded(problems);
    for (const SettingsAsset::FieldProblem& p : problems) {
        // A field the file leaves out has no position of its own, so its problem is reported at
        // the start of the object.
        const JsonValue* value = doc.Find(p.field);
        reader.Error(value ? value->pos : doc.pos, st->name, p.field, p.message);
    }
    if (!e.errors.empty()) return;
    e.settings = std::move(asset);
    e.settingsType = st->name;
}

void AssetCache::AddTemplateLoader(std::string extension, TemplateLoader loader) {
    // Registering an extension again replaces its loader in place, so there is one loader for each
    // extension.
    for (auto& [ext, l] : loaders_)
        if (ext == extension) {
            l = std::move(loader);
            return;
        }
    loaders_.emplace_back(std::move(extension), std::move(loader));
}

std::vector<std::string> AssetCache::TemplateExtensions() const {
    std::vector<std::string> out;
    for (const auto& [ext, l] : loaders_) out.push_back(ext);
    return out;
}

const AssetCache::TemplateLoader* AssetCache::LoaderFor(std::string_view path) const {
    for (const auto& [ext, l] : loaders_)
        if (path.size() > ext.size() && path.ends_with(ext)) return &l;
    return nullptr;
}

void AssetCache::LoadTemplateText(const std::string& fsPath, const std::string& shown, const TemplateLoader& loader,
                                  Entry& e) {
    std::string text, error;
    if (!ReadText(fsPath, text, error)) {
        e.errors.Add(shown, {}, "", error);
        return;
    }
    // The loader may return a root and still report problems; comparing the count before and after
    // drops such a root. A null root without a report gets an error of its own, so the failure is
    // never silent.
    const size_t before = e.errors.reported();
    TemplateObject root = loader(shown, text, *this, e.errors);
    if (e.errors.reported() != before) return;
    if (!root) e.errors.Add(shown, {}, "", "the template loader built nothing");
    else e.root = std::move(root);
}

const GameObject* AssetCache::TemplateFromFile(const std::string& fsPath, ContentErrors& errors) {
    // These files have their own map because their keys are file system paths, while entries_ is
    // keyed by content path.
    auto it = files_.find(fsPath);
    if (it == files_.end()) {
        Entry& e = files_[fsPath];
        if (const TemplateLoader* loader = LoaderFor(fsPath)) {
            // Pushed only on loadingEntries_, so that content assets the loader requests are noted
            // in this entry's uses.
            loadingEntries_.push_back(&e);
            LoadTemplateText(fsPath, fsPath, *loader, e);
            loadingEntries_.pop_back();
        } else {
            std::string known;
            for (const auto& [ext, l] : loaders_) known += (known.empty() ? "" : ", ") + ext;
            e.errors.Add(fsPath, {}, "", "no template loader reads this kind of file (known: " + known + ")");
        }
        e.failed = !e.errors.empty() || !e.root;
        // The entry was inserted after the first lookup, so it has to be looked up again.
        it = files_.find(fsPath);
    }
    if (it->second.failed) {
        errors.Append(it->second.errors);
        return nullptr;
    }
    return it->second.root.get();
}

void AssetCache::LoadTemplate(const std::string& path, Entry& e) {
    // A registered extension takes precedence; any other file is read as a JSON object
    // description.
    if (const TemplateLoader* loader = LoaderFor(path)) {
        LoadTemplateText(FullPath(path), DisplayPath(path), *loader, e);
        return;
    }
    JsonValue doc;
    if (!ReadDocument(path, doc, e.errors)) return;
    if (!doc.isObject()) {
        e.errors.Add(DisplayPath(path), doc.pos, "", "a template is one object description {\"name\": ..., ...}");
        return;
    }
    // ObjectLoader builds from a list, so the single object is wrapped in an array of one, and the
    // one root is taken out again.
    JsonValue list = JsonValue::Array();
    list.pos = doc.pos;
    list.Add(std::move(doc));
    std::vector<TemplateObject> roots;
    ObjectLoader loader(path, *this, e.errors);
    if (loader.Build(list, roots)) e.root = std::move(roots.front());
}

const AssetCache::Entry* AssetCache::Find(const std::string& key, bool fromFile) const {
    const auto& map = fromFile ? files_ : entries_;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void AssetCache::CollectSources(const Entry& e, std::vector<std::string>& out) const {
    for (const std::string& use : e.uses) {
        const std::string full = FullPath(use);
        // `out` doubles as the visited set: a shared asset is listed once, and a cycle left by a
        // failed load ends here.
        if (std::find(out.begin(), out.end(), full) != out.end()) continue;
        out.push_back(full);
        if (const Entry* u = Find(use, false)) CollectSources(*u, out);
    }
}

// Reads only what earlier loads noted and loads nothing; for a key that was never requested, the
// answer is just its own file.
std::vector<std::string> AssetCache::SourceFiles(const std::string& key, bool fromFile) const {
    std::vector<std::string> out{fromFile ? key : FullPath(key)};
    if (const Entry* e = Find(key, fromFile)) CollectSources(*e, out);
    return out;
}

// True when the asset at content path `path` was built from a changed file; every such asset
// found on the way is added to `stale` (once).
bool AssetCache::Stale(const std::string& path, const std::vector<std::string>& changed, std::vector<std::string>& stale,
                       std::vector<std::string>& seen) const {
    if (std::find(seen.begin(), seen.end(), path) != seen.end())  // met before (or a cycle of a failed load)
        return std::find(stale.begin(), stale.end(), path) != stale.end();
    seen.push_back(path);
    bool out = std::find(changed.begin(), changed.end(), FullPath(path)) != changed.end();
    if (const Entry* e = Find(path, false))
        for (const std::string& use : e->uses) out = Stale(use, changed, stale, seen) || out;
    if (out) stale.push_back(path);
    return out;
}

// Stale assets are gathered first, since that needs the uses stored in the entries, and only then
// removed. The load at the end misses those and builds them anew, while untouched entries are
// found and shared. The search starts from this template's uses, so another template that shares a
// stale asset keeps its entry as built with the old one.
const GameObject* AssetCache::ReloadTemplate(const std::string& key, bool fromFile,
                                             const std::vector<std::string>& changed, ContentErrors& errors) {
    std::vector<std::string> stale, seen;
    if (const Entry* e = Find(key, fromFile))
        for (const std::string& use : e->uses) Stale(use, changed, stale, seen);
    for (const std::string& path : stale) {
        auto it = entries_.find(path);
        // A path can be stale without an entry, for example a file that was missing at the last
        // load and has since been created.
        if (it == entries_.end()) continue;
        // Moving the entry moves its unique_ptr, so the settings object keeps its address and
        // existing pointers to it stay valid.
        retired_.push_back(std::move(it->second));
        entries_.erase(it);
    }
    // The template itself is built again whatever changed: that is what was asked.
    auto& map = fromFile ? files_ : entries_;
    if (auto it = map.find(key); it != map.end()) {
        retired_.push_back(std::move(it->second));
        map.erase(it);
    }
    if (fromFile) return TemplateFromFile(key, errors);
    std::string problem;
    const GameObject* root = Template(key, errors, problem);
    // Failures found by Begin, such as a missing file, set only `problem`; this turns them into an
    // error line so that the caller, who sees just `errors`, gets a reason.
    if (!root && !problem.empty() && errors.empty()) errors.AddLine(DisplayPath(key) + ": " + problem);
    return root;
}

// Compares addresses in the live entries only, so a root that ReloadTemplate has replaced gives an
// empty path.
std::string AssetCache::PathOf(const GameObject& templateRoot, bool* fromFile) const {
    if (fromFile) *fromFile = false;
    for (const auto& [path, e] : entries_)
        if (e.root.get() == &templateRoot) return path;
    for (const auto& [path, e] : files_)
        if (e.root.get() == &templateRoot) {
            if (fromFile) *fromFile = true;
            return path;
        }
    return {};
}

std::string AssetCache::SettingsTypeOf(const std::string& path) const {
    auto it = entries_.find(path);
    return it == entries_.end() ? std::string() : it->second.settingsType;
}

void AssetCache::LogProblems(const ContentErrors& errors, const std::string& problem) {
    for (const std::string& line : errors.lines()) Log::Error(line);
    if (!problem.empty()) Log::Error(problem);
}

}  // namespace engine
