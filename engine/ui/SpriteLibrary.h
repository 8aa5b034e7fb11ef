#pragma once
// SpriteLibrary: the sprites of the content folder, each read once (an engine module). A PNG
// that cannot be read is logged once, naming the file, and shows as a magenta placeholder.

#include "engine/scene/Engine.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class SpriteLibrary final : public EngineModule {
public:
    explicit SpriteLibrary(Engine& engine);
    ~SpriteLibrary() override;

    /// The sprite at content path `path`. Never null: failures give the placeholder.
    const Sprite& Get(std::string_view path);
    /// Adds a sprite made in code under `path` (e.g. a generated icon), or replaces the pixels of
    /// the sprite already there (references to it stay valid).
    const Sprite& Put(std::string path, int width, int height, std::vector<uint8_t> rgba);

private:
    Engine& engine_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    Sprite placeholder_;
    uint32_t nextSerial_ = 1;
};

}  // namespace engine
