#pragma once
// Pictures written by the renderer (screenshots), read back for checks of their pixels.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <string>
#include <vector>

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel

    /// The file at `path` as RGBA; empty (0 x 0) when it cannot be read.
    static Png Read(const std::string& path) {
        Png p;
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
        if (!data) return p;
        p.rgba.assign(data, data + size_t(p.w) * size_t(p.h) * 4);
        stbi_image_free(data);
        return p;
    }

    /// The RGBA bytes of the pixel at column `x` and row `y` counted from the bottom, the
    /// screen's convention (origin bottom-left, as touches and the canvas use).
    const uint8_t* FromBottom(int x, int y) const { return &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; }
};
