#pragma once
// SettingsAsset: the base of data objects authored as content/settings/*.json (build settings,
// level lists, sound tables). Each file names its registered type; the asset cache loads a file
// once and every field that names it shares that one object, reached as `const T*` (or `T*` where
// the game changes it at run time: every holder sees the change). Assets live
// until the engine shuts down (the cache is an engine module, destroyed after every object), so
// the pointers never dangle while a component can read them.

#include <string>

namespace engine {

class SettingsAsset {
public:
    virtual ~SettingsAsset() = default;
    /// Path relative to the content folder, e.g. "settings/BuildSettings.json"; empty for an
    /// asset made in code.
    const std::string& assetPath() const { return assetPath_; }

protected:
    SettingsAsset() = default;
    SettingsAsset(const SettingsAsset&) = default;
    SettingsAsset& operator=(const SettingsAsset&) = default;

private:
    friend class AssetCache;
    std::string assetPath_;
};

}  // namespace engine
