#pragma once
// UiDrawList: the UI of one frame as textured quads in canvas units, in draw order, grouped in
// batches that share a texture. Built without any graphics API (UiSystem::BuildDrawList), so
// what the UI would draw can be checked headless; the UI renderer only uploads and draws it.
//
// Every quad carries what the shader needs to draw it: a mode (texture, rounded rectangle,
// ellipse or ring, distance-field text), the shape's half size and corner radius, a fill
// (horizontal, vertical or radial cut-off) and a second colour (text outline).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

enum class UiDrawMode : int { Texture = 0, RoundedRect = 1, Ellipse = 2, Text = 3 };
enum class UiTextureKind : uint8_t { White, Sprite, Glyphs };

/// Which image a batch samples: the white texel, a Sprite, or a GlyphAtlas.
struct UiTexture {
    UiTextureKind kind = UiTextureKind::White;
    const void* source = nullptr;
    bool operator==(const UiTexture&) const = default;
};

struct UiVertex {
    glm::vec2 position;  ///< canvas units
    glm::vec2 uv;
    glm::vec2 local;     ///< position relative to the shape's centre, in the shape's units
    glm::vec4 color;     ///< straight alpha; group alpha already applied
    glm::vec4 color2;    ///< text outline colour
    glm::vec4 params;    ///< x: UiDrawMode, y, z: half size (shapes) | outline width, spread (text), w: radius or ring width
    glm::vec4 fill;      ///< x: 0 none, 1 horizontal, 2 vertical, 3 radial; y: amount; z: origin; w: +1 clockwise, -1 not
};

struct UiBatch {
    UiTexture texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// One quad to add: corners bottom-left, bottom-right, top-right, top-left.
struct UiQuad {
    glm::vec2 corners[4];
    glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    glm::vec2 local[4];
    glm::vec4 color{1.0f};
    glm::vec4 color2{0.0f};
    glm::vec4 params{0.0f};
    glm::vec4 fill{0.0f};
};

class UiDrawList {
public:
    /// Empties the list, keeping its memory.
    void Clear();
    void Add(const UiTexture& texture, const UiQuad& quad);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

}  // namespace engine
