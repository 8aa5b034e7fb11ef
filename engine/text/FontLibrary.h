#pragma once
// FontLibrary: the fonts of the content folder, each opened once and kept until the engine shuts
// down (an engine module: `Engine::Instance->Module<FontLibrary>()`). Labels name fonts by
// content path (in the AssetCache's folder), "fonts/DejaVuSans.ttf". A font that cannot be opened is logged once, naming the
// file, and replaced by the placeholder font (boxes, drawn magenta), so text still shows.

#include "engine/scene/Engine.h"
#include "engine/text/Font.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class FontLibrary final : public EngineModule {
public:
    static constexpr std::string_view kDefaultFont = "fonts/DejaVuSans.ttf";
    static constexpr std::string_view kBoldFont = "fonts/DejaVuSans-Bold.ttf";

    explicit FontLibrary(Engine& engine);
    ~FontLibrary() override;

    /// The font at content path `path`; an empty path gives the default font. Never null.
    Font& Get(std::string_view path);
    /// The shared placeholder font.
    Font& placeholder() { return *placeholder_; }

private:
    Engine& engine_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
    std::unique_ptr<Font> placeholder_;
};

}  // namespace engine
