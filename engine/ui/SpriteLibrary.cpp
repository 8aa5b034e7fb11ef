/*
 * Decodes PNG files into RGBA sprites on first request and keeps them in a map keyed by content
 * path. A null entry there marks a path whose load failed, and Get answers it with the one shared
 * placeholder instead of trying the file again.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

SpriteLibrary::SpriteLibrary(Engine& engine) : engine_(engine) {
    placeholder_.width = placeholder_.height = 1;
    placeholder_.pixels = {255, 0, 255, 255};
    placeholder_.placeholder = true;
    placeholder_.serial = nextSerial_++;
}

SpriteLibrary::~SpriteLibrary() = default;

const Sprite& SpriteLibrary::Get(std::string_view path) {
    std::string key(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second ? *it->second : placeholder_;
    std::string file = engine_.Module<AssetCache>().FullPath(key);
    int w = 0, h = 0, channels = 0;
    // The 4 forces four channels whatever the file holds, so a 2 x 3 image yields 24 bytes.
    stbi_uc* data = key.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Sprite \"" + engine_.Module<AssetCache>().DisplayPath(key) + "\" could not be read (" +
                   (key.empty() ? "no file named" : stbi_failure_reason()) +
                   "); it shows as a magenta placeholder. Sprites are PNG files in the content folder.");
        sprites_.emplace(std::move(key), nullptr);
        return placeholder_;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->path = key;
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    sprite->serial = nextSerial_++;
    stbi_image_free(data);
    return *sprites_.insert_or_assign(std::move(key), std::move(sprite)).first->second;
}

const Sprite& SpriteLibrary::Put(std::string path, int width, int height, std::vector<uint8_t> rgba) {
    // Replaced in place: images keep pointing at the same sprite and see the new pixels.
    std::unique_ptr<Sprite>& slot = sprites_[path];
    // Null for a new path and for one that failed in Get; both get a sprite of their own, so the
    // shared placeholder is never overwritten.
    if (!slot) slot = std::make_unique<Sprite>();
    slot->path = std::move(path);
    slot->width = width;
    slot->height = height;
    slot->pixels = std::move(rgba);
    slot->placeholder = false;
    // An existing sprite keeps its address, which is the renderer's cache key, so the new serial
    // is what makes it upload the pixels again.
    slot->serial = nextSerial_++;
    return *slot;
}

}  // namespace engine
