#include "engine/text/FontLibrary.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/text/FontFallback.h"
#include "engine/text/FreeTypeLibrary.h"
#include "engine/text/TextLibraries.h"

#include <algorithm>

namespace engine {

FontLibrary::FontLibrary(Engine& engine) : engine_(engine), placeholder_(Font::Placeholder()) {}

FontLibrary::~FontLibrary() {
    fonts_.clear();  // fonts refer to faces
    faces_.clear();
}

FontFace* FontLibrary::Face(std::string_view path) {
    std::string key(path);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    // Without the text libraries no font opens: that is said once, not blamed on each file.
    if (!TextLibraries::Ready()) return faces_.emplace(std::move(key), nullptr).first->second.get();
    std::string error;
    if (!freeType_) freeType_ = FreeTypeLibrary::Start(error);  // else each face tries and says why
    std::unique_ptr<FontFace> face = FontFace::Load(engine_.Module<AssetCache>().FullPath(key), error, freeType_);
    if (!face)
        Log::Error("Font \"" + engine_.Module<AssetCache>().DisplayPath(key) + "\" could not be opened (" + error +
                   "); its text takes the fallback faces, or shows as magenta boxes where none has a "
                   "glyph. Check the file under content/fonts.");
    FontFace* made = face.get();
    faces_.emplace(std::move(key), std::move(face));
    return made;
}

const std::vector<std::string>& FontLibrary::FallbackPaths() {
    if (fallbackRead_) return fallback_;
    // Set before the file is looked for, so a missing or unreadable list is not tried again and
    // leaves the fallback empty.
    fallbackRead_ = true;
    AssetCache& assets = engine_.Module<AssetCache>();
    const std::string path(FontFallback::kPath);
    if (!assets.Exists(path)) return fallback_;  // a content folder without one: each font is its own face
    assets.registry().AddSettings<FontFallback>();  // a no-op when the game registered it
    if (const FontFallback* list = assets.Get<FontFallback>(path))
        for (const AssetPath& face : list->faces) fallback_.push_back(face.path);
    return fallback_;
}

Font& FontLibrary::Get(std::string_view path) {
    if (path.empty()) path = kDefaultFont;
    std::string key(path);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second ? *it->second : *placeholder_;
    // The font's own face first, then the fallback list's: a face that does not open is left
    // out (and reported once), so its text takes the next face that has each glyph.
    std::unique_ptr<Font> font;
    std::vector<FontFace*> faces;
    if (FontFace* own = Face(key)) faces.push_back(own);
    for (const std::string& p : FallbackPaths())
        if (FontFace* f = Face(p); f && std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    if (!faces.empty()) font = std::make_unique<Font>(std::move(faces), &warnedMissing_);
    Font* made = font.get();
    fonts_.emplace(std::move(key), std::move(font));
    return made ? *made : *placeholder_;
}

void FontLibrary::QueuePrewarm(Font& font, std::string text) { prewarm_.emplace_back(&font, std::move(text)); }

void FontLibrary::PrewarmSome(size_t count) {
    if (prewarm_.empty()) return;
    for (; count > 0 && prewarmed_ < prewarm_.size(); --count, ++prewarmed_)
        prewarm_[prewarmed_].first->Prewarm(prewarm_[prewarmed_].second);
    if (prewarmed_ == prewarm_.size()) {
        prewarm_ = {};
        prewarmed_ = 0;
    }
}

}  // namespace engine
