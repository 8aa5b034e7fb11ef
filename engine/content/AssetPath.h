#pragma once
// AssetPath: a field naming a file under the content folder that another module opens itself
// (a sound, a font, a sprite, a text table). The loader checks that the file exists; the owner of
// the field reads it, e.g. `AssetCache::FullPath(clip.path)`.

#include <string>

namespace engine {

struct AssetPath {
    std::string path;  ///< relative to the content folder, e.g. "sounds/Button.wav"; empty = none
    bool empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

}  // namespace engine
