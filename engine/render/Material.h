#pragma once
// Material: how a surface is shaded: a shader kind, a main colour, a render queue and whether it is
// blended. Materials are shared assets held by shared_ptr: every renderer that points at one sees
// its changes. Renderer::material() gives a renderer its own copy on first use (see Renderer.h).

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {

enum class ShaderKind : unsigned char {
    Lit,    // directional light plus sky/ground ambient; the default
    Unlit,  // the colour as is (emissive look, particles, placeholders)
    Text,   // distance-field glyphs from a font atlas (world text); set by WorldText itself
};

class Material {
public:
    /// Queues below this draw opaque, in queue order; from it on, blended back to front.
    static constexpr int kTransparentQueue = 3000;
    static constexpr int kGeometryQueue = 2000;

    static std::shared_ptr<Material> Create(std::string name, const glm::vec4& color = glm::vec4(1.0f),
                                            ShaderKind shader = ShaderKind::Lit);
    /// A copy named "<name> (Instance)"; used for per-renderer instances.
    std::shared_ptr<Material> Clone() const;
    /// The magenta material drawn where an asset could not be loaded.
    static const std::shared_ptr<Material>& Placeholder();
    /// The white lit material renderers use until given one.
    static const std::shared_ptr<Material>& Default();

    std::string name;
    glm::vec4 color{1.0f};  // main colour, RGBA 0..1; multiplies the mesh's vertex colours
    ShaderKind shader = ShaderKind::Lit;
    int renderQueue = kGeometryQueue;
    /// Blended with alpha and drawn after opaque queues; also true for queues >= kTransparentQueue.
    bool transparent = false;

    bool isTransparent() const { return transparent || renderQueue >= kTransparentQueue; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
