#pragma once
// FontLibrary: the fonts of the content folder (an engine module:
// `Engine::Instance->Module<FontLibrary>()`). Labels name fonts by content path
// ("fonts/DejaVuSans.ttf"); the library opens each face file once and makes each font from the
// label's face followed by the fallback list (FontFallback). Faces and fonts live until the engine
// shuts down. A face that cannot be opened (missing, empty, cut short, not a font) is logged
// once, naming the file, and left out: a label whose own face failed is drawn from the fallback
// list's faces, and only when none opens does it get the placeholder font (boxes, drawn magenta).

#include "engine/scene/Engine.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class FreeTypeLibrary;

class FontLibrary final : public EngineModule {
public:
    static constexpr std::string_view kDefaultFont = "fonts/DejaVuSans.ttf";
    static constexpr std::string_view kBoldFont = "fonts/DejaVuSans-Bold.ttf";

    explicit FontLibrary(Engine& engine);
    ~FontLibrary() override;

    /// The font whose own face is at content path `path`; an empty path gives the default font.
    /// Never null.
    Font& Get(std::string_view path);
    /// The shared placeholder font.
    Font& placeholder() { return *placeholder_; }
    /// The face at content path `path`, opened on first use; null (logged once) when it fails.
    FontFace* Face(std::string_view path);

    /// Lays `text` out in `font` later, a few texts a frame (PrewarmSome), so that its glyphs
    /// are made before a screen first shows it, while the first frame waits only for its own.
    void QueuePrewarm(Font& font, std::string text);
    /// Lays out up to `count` of the queued texts, oldest first (the window's frame loop calls
    /// this after each frame it shows).
    void PrewarmSome(size_t count);

private:
    const std::vector<std::string>& FallbackPaths();

    Engine& engine_;
    std::shared_ptr<FreeTypeLibrary> freeType_;  // the faces' rasteriser, started with the first face
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
    std::unique_ptr<Font> placeholder_;
    std::unordered_set<char32_t> warnedMissing_;
    std::vector<std::string> fallback_;
    bool fallbackRead_ = false;
    std::vector<std::pair<Font*, std::string>> prewarm_;
    size_t prewarmed_ = 0;  // of prewarm_
};

}  // namespace engine
