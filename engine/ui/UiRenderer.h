#pragma once
// UiRenderer: draws a UiDrawList with OpenGL 3.3 core: one shader for every quad mode (sprites,
// exact rounded rectangles and ellipses from distance functions, distance-field text with
// outline), premultiplied alpha blending, one draw call per batch. Textures are made on first
// use and kept; a glyph atlas is uploaded again when its version changes.
// Make and use it only while the GL context it was made in is current. Its GL objects live as
// long as that context: destroying the renderer frees nothing (the context may be gone by then).

#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>

namespace engine {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws `list` over the bound framebuffer, mapping canvas units (0..canvasSize) to the viewport.
    void Draw(const UiDrawList& list, glm::vec2 canvasSize);

private:
    struct Texture {
        unsigned id = 0;
        uint32_t version = 0;
    };
    unsigned TextureFor(const UiTexture& texture);
    bool Build();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
    int canvasSizeLocation_ = -1, textureLocation_ = -1, glyphsLocation_ = -1;
    std::unordered_map<const void*, Texture> textures_;
    bool ready_ = false;
    bool failed_ = false;
};

}  // namespace engine
