#pragma once
// Sprite: an RGBA image for UI images, read from a PNG of the content folder by the
// SpriteLibrary and shared by every image that shows it. Pixels stay in memory; the UI renderer
// uploads them on first use.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
    std::string path;             ///< content path, "sprites/coin.png"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< RGBA, straight alpha, row 0 at the top
    bool placeholder = false;     ///< the magenta stand-in for a file that failed
    uint32_t serial = 0;          ///< unique per sprite made: renderers key their textures on it
};

}  // namespace engine
