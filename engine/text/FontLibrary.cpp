#include "engine/text/FontLibrary.h"

#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"

namespace engine {

FontLibrary::FontLibrary(Engine& engine) : engine_(engine), placeholder_(Font::Placeholder()) {}

FontLibrary::~FontLibrary() = default;

Font& FontLibrary::Get(std::string_view path) {
    if (path.empty()) path = kDefaultFont;
    std::string key(path);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second ? *it->second : *placeholder_;
    std::string error;
    std::unique_ptr<Font> font = Font::Load(engine_.Module<AssetCache>().FullPath(key), error);
    if (!font)
        Log::Error("Font \"content/" + key + "\" could not be opened (" + error +
                   "); text in it shows as magenta boxes. Check the file name under content/fonts.");
    Font* made = font.get();
    fonts_.emplace(std::move(key), std::move(font));
    return made ? *made : *placeholder_;
}

}  // namespace engine
