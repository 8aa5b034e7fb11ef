#pragma once
// SettingsAsset: the base of data objects authored as content/settings/*.json (build settings,
// level lists, sound tables). Each file names its registered type; the asset cache loads a file
// once and every field that names it shares that one object, reached as `const T*` (or `T*` where
// the game changes it at run time: every holder sees the change). Assets live
// until the engine shuts down (the cache is an engine module, destroyed after every object), so
// the pointers never dangle while a component can read them.

#include <string>
#include <vector>

namespace engine {

class SettingsAsset {
public:
    virtual ~SettingsAsset() = default;
    /// Path relative to the content folder, e.g. "settings/BuildSettings.json"; empty for an
    /// asset made in code.
    const std::string& assetPath() const { return assetPath_; }

    /// A loaded value that its type alone does not rule out but the asset cannot use (a link
    /// that is not a web link, say): the field's name and what is wrong with it.
    struct FieldProblem {
        std::string field;
        std::string message;
    };
    /// Checks the values just read from the file. Each problem is a load error at that field,
    /// so `--check-content` reports it with the file, line and column. Default: nothing to check.
    virtual void CheckLoaded(std::vector<FieldProblem>& /*problems*/) const {}

protected:
    SettingsAsset() = default;
    SettingsAsset(const SettingsAsset&) = default;
    SettingsAsset& operator=(const SettingsAsset&) = default;

private:
    friend class AssetCache;
    std::string assetPath_;
};

}  // namespace engine
