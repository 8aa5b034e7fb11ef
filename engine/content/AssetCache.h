#pragma once
// AssetCache: the content folder and the assets loaded from it, each loaded once.
// - Settings assets (content/settings/*.json): `{"type": "LevelSettings", ...fields}`; one
//   object per file, shared by every field that names it.
// - Templates (content/prefabs/*.json): one root object description (see ObjectLoader); held as
//   a template object tree that fields reach as a Ref<GameObject> to its root and game code
//   copies with Instantiate().
// - Templates in other forms: a file whose extension has a registered template loader (the
//   game's text levels, "levels/01.maze") is read as text and built by that loader; everything
//   that names a template (fields, the content check, the scene dump) takes it alike.
// A file that failed keeps its errors; every later request gets the same errors again without
// re-reading it. Assets live until the engine shuts down (modules outlive every object).
// Paths are relative to the content folder with '/' separators ("settings/BuildSettings.json").

#include "engine/content/ContentErrors.h"
#include "engine/content/FieldTable.h"
#include "engine/base/JsonValue.h"
#include "engine/base/SmallFile.h"
#include "engine/content/SettingsAsset.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class ContentRegistry;

class AssetCache : public EngineModule {
public:
    /// Builds a template from the text of a file: `path` is how messages name the file
    /// ("content/levels/01.maze", or the file as given for files outside the content folder).
    /// Adds every problem to `errors` and returns the root, or null.
    using TemplateLoader =
        std::function<TemplateObject(const std::string& path, std::string_view text, AssetCache& assets,
                                     ContentErrors& errors)>;

    explicit AssetCache(Engine& engine);
    ~AssetCache() override;

    /// Sets the content folder and forgets every loaded asset (only before objects use them).
    void SetRoot(std::string dir);
    const std::string& root() const { return root_; }
    /// The file system path of a content path: in the content folder, else in the generated
    /// content folder (files the build makes, such as font subsets) when it is there.
    std::string FullPath(std::string_view path) const;
    /// The folder of files the build makes; the build's own by default (the data file's
    /// /generated in the browser), so the browser build's suites under node set the build's.
    void SetGeneratedRoot(std::string dir) { generatedRoot_ = std::move(dir); }
    /// How messages name a content file: "content/" + path, or the folder as the user named it
    /// (--content DIR, $TUNNIX_CONTENT) once SetDisplayName gave it.
    std::string DisplayPath(std::string_view path) const { return shownAs_ + "/" + std::string(path); }
    /// The content folder's name in messages ("content" until set); SetRoot leaves it alone.
    void SetDisplayName(std::string name) { shownAs_ = name.empty() ? std::string("content") : std::move(name); }
    /// A content path is relative, uses '/', and has no "." or ".." parts. Empty when valid,
    /// else the reason.
    static std::string CheckPath(std::string_view path);
    bool Exists(std::string_view path) const;
    /// Why `path` is not an asset, for messages: "no such asset \"x\"" when nothing is there,
    /// else what is ("asset \"x\" cannot be used: it is a directory, not a file").
    std::string MissingAsset(std::string_view path) const;
    /// A check of the files of one extension (".ttf") that fields name as AssetPath: it gets the
    /// file system path and returns why the file cannot be used, or "" when it can. The content
    /// check sets these (so a font that does not open is an error there); a game run sets none
    /// and opens nothing twice.
    using FileCheck = std::function<std::string(const std::string& fullPath)>;
    void SetFileCheck(std::string extension, FileCheck check) { fileChecks_[std::move(extension)] = std::move(check); }
    /// What the check of `path`'s extension says, asked once a path: "" when fine or unchecked,
    /// else 'asset "fonts/X.ttf" cannot be used: not a font file with outlines'.
    std::string CheckFile(std::string_view path);

    /// Whether LazyTemplate fields are left unbuilt when read, to be built when first asked for
    /// (a game run), or built as they are read, each error in the chain of the files that named
    /// it (the default: the content check, the tools and the tests see every error at once).
    void SetTemplatesOnFirstUse(bool onFirstUse) { templatesOnFirstUse_ = onFirstUse; }
    bool templatesOnFirstUse() const { return templatesOnFirstUse_; }

    /// The settings asset at `path`, or null. On failure `problem` says why in words for the
    /// field that named it ('no such asset "settings/X.json"'), and the asset's own errors are
    /// added to `errors`.
    const SettingsAsset* Settings(const std::string& path, ContentErrors& errors, std::string& problem);
    /// The root of the template at `path`, or null (as above).
    const GameObject* Template(const std::string& path, ContentErrors& errors, std::string& problem);

    /// For game code and tests: the asset or null, with errors logged.
    template <class T>
    const T* Get(const std::string& path) {
        ContentErrors errors;
        std::string problem;
        const SettingsAsset* a = Settings(path, errors, problem);
        const T* t = dynamic_cast<const T*>(a);
        if (a && !t)
            problem = "asset \"" + path + "\" is a " + SettingsTypeOf(path) + ", not a " +
                      std::string(ShortTypeName(TypeName<T>()));
        LogProblems(errors, problem);
        return t;
    }
    const GameObject* GetTemplate(const std::string& path) {
        ContentErrors errors;
        std::string problem;
        const GameObject* t = Template(path, errors, problem);
        LogProblems(errors, problem);
        return t;
    }

    /// Registers the loader of template files ending in `extension` (".maze"); before any loads.
    void AddTemplateLoader(std::string extension, TemplateLoader loader);
    /// The extensions with a registered template loader.
    std::vector<std::string> TemplateExtensions() const;
    /// A template from a file outside the content folder, by file system path, built by the loader
    /// of its extension; loaded once. Null with the problems in `errors`.
    const GameObject* TemplateFromFile(const std::string& fsPath, ContentErrors& errors);

    /// The files a template was built from, as file system paths: its own file first, then every
    /// template and settings asset it loaded, at any depth. `key` is a content path, or the file
    /// system path of a TemplateFromFile template (`fromFile`). Those of a failed load are the
    /// files read before it failed.
    std::vector<std::string> SourceFiles(const std::string& key, bool fromFile) const;
    /// Loads the template `key` (as SourceFiles) again after the files `changed` (file system
    /// paths) were written: every asset it was built from that is one of them, or was built from
    /// one, is loaded afresh; the rest is shared as before. The assets replaced stay alive (live
    /// objects and fields may still point at them) until the engine shuts down. Returns the new
    /// root, or null with the problems in `errors` (a later request gets the same errors, until
    /// the next reload).
    const GameObject* ReloadTemplate(const std::string& key, bool fromFile, const std::vector<std::string>& changed,
                                     ContentErrors& errors);

    /// The content path of a template root held here; empty when not ours. A TemplateFromFile
    /// template gives its file system path, and `fromFile` (when given) is set to tell which.
    std::string PathOf(const GameObject& templateRoot, bool* fromFile = nullptr) const;
    /// The registered type name of the settings asset loaded from `path`; empty when none is.
    std::string SettingsTypeOf(const std::string& path) const;

    /// Content files past this size are refused unread (no scene, template or mesh comes near it).
    static constexpr size_t maxFileBytes = size_t(64) << 20;
    /// How deep templates may copy templates that copy templates; deeper is an error naming the
    /// first file of the chain (and keeps a long chain from exhausting the stack).
    static constexpr int maxTemplateDepth = 32;

    /// Reads and parses a content file; false with the error added when unreadable, not a
    /// regular file, past maxFileBytes or malformed.
    bool ReadDocument(std::string_view path, JsonValue& doc, ContentErrors& errors) const;
    /// Reads a file (file system path) whole, up to maxFileBytes; false with the reason in
    /// `error` when it cannot be read.
    static bool ReadText(const std::string& fsPath, std::string& text, std::string& error);
    /// How content messages word a failed read: "cannot read the file" when nothing is there,
    /// else "cannot read the file: " and the cause.
    static std::string ReadProblem(const SmallFile::Result& read);

    ContentRegistry& registry() { return registry_; }

private:
    struct Entry {
        bool loading = false;
        bool failed = false;
        ContentErrors errors;
        std::unique_ptr<SettingsAsset> settings;
        std::string settingsType;
        TemplateObject root;
        /// Content paths of the assets requested while this one loaded, in order, once each.
        std::vector<std::string> uses;
    };
    const Entry* Find(const std::string& key, bool fromFile) const;
    void CollectSources(const Entry& e, std::vector<std::string>& out) const;
    bool Stale(const std::string& path, const std::vector<std::string>& changed, std::vector<std::string>& stale,
               std::vector<std::string>& seen) const;
    Entry* Begin(const std::string& path, ContentErrors& errors, std::string& problem, bool& ready);
    Entry* Fetch(const std::string& path, ContentErrors& errors, std::string& problem,
                 void (AssetCache::*load)(const std::string&, Entry&));
    void LoadSettings(const std::string& path, Entry& e);
    void LoadTemplate(const std::string& path, Entry& e);
    static void LogProblems(const ContentErrors& errors, const std::string& problem);
    const TemplateLoader* LoaderFor(std::string_view path) const;
    void LoadTemplateText(const std::string& fsPath, const std::string& shown, const TemplateLoader& loader, Entry& e);

    ContentRegistry& registry_;
    std::string root_;
    std::string generatedRoot_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, Entry> files_;  // TemplateFromFile, by file system path
    std::string shownAs_ = "content";
    bool templatesOnFirstUse_ = false;
    std::unordered_map<std::string, FileCheck> fileChecks_;   // by extension
    std::unordered_map<std::string, std::string> fileChecked_;  // CheckFile's answers, by path
    std::vector<std::pair<std::string, TemplateLoader>> loaders_;
    std::vector<std::string> loading_;  // paths being loaded, outermost first
    std::vector<Entry*> loadingEntries_;  // the entries being loaded (TemplateFromFile's too), outermost first
    std::vector<Entry> retired_;          // replaced by ReloadTemplate; kept for what still points at them
};

}  // namespace engine
