#pragma once
// MipChain: the smaller levels of an RGBA8 image, each half the size of the one before down to
// 1 x 1, every texel the average of the 2 x 2 it covers (the two pairs first) (an odd last row or column is left out,
// as a GPU's mipmap generation may). Made on the CPU once per sprite as it is uploaded: a GPU
// would average them as fast, but a software rasteriser compiles a blit shader for its first
// generated mipmap, tens of milliseconds in the first frame that shows a sprite.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        const uint8_t* pixels = nullptr;  ///< RGBA, rows in the image's order
    };

    /// The levels below a `width` x `height` image; none for a 1 x 1 image.
    MipChain(const uint8_t* rgba, int width, int height);

    /// How many levels there are below the image.
    int levels() const { return int(levels_.size()); }
    /// Level 1 is half the image, level 2 a quarter, and so on up to levels().
    Level level(int i) const;

private:
    struct Stored {
        int width, height;
        size_t offset;
    };
    std::vector<uint8_t> pixels_;
    std::vector<Stored> levels_;
};

}  // namespace engine
