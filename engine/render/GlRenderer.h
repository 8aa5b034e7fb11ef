#pragma once
// GlRenderer: submits a DrawList with OpenGL 3.3 core: one instanced draw call per batch. It
// owns the shader programs, the GPU copies of meshes (made on first draw, refreshed when a
// mesh's version changes, dropped when unused for a while) and one streamed instance buffer.
// Needs a current context for its whole life (made after it, destroyed after it).

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShadowVolume.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct SceneLighting {
    glm::vec3 lightDirection{0.3f, -0.8f, 0.5f};  // direction the light travels
    glm::vec3 lightColor{1.0f};                    // colour times intensity; black = no light
    float wrap = 0.35f;
    glm::vec3 ambientSky{0.6f};
    glm::vec3 ambientGround{0.35f};
    float shadowStrength = 0.55f;
    ShadowVolume shadow;  // where the shadow map goes (see RenderSystem::BuildShadowCasters)
};

class GlRenderer {
public:
    static constexpr int kShadowSize = 1024;  // shadow map texels a side

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the programs. Returns false with the compiler's message.
    [[nodiscard]] bool Init(std::string& error);
    /// Renders the shadow map from `casters` (none: no shadows this frame), then clears
    /// `framebuffer` to `clear` and draws `list` seen through `view`. With `settledCasters` too
    /// (and reuseShadowMap on), the map is their kept layer with `casters` drawn over it.
    void Draw(const DrawList& list, const DrawList* casters, const RenderView& view, const SceneLighting& lighting,
              const glm::vec4& clear, int width, int height, unsigned framebuffer,
              const DrawList* settledCasters = nullptr);
    /// On (the default): a shadow map drawn from exactly the same casters (meshes, their versions
    /// and world matrices), light volume and size as the last one is kept, not drawn again; so is
    /// the layer of settled casters while only the others change. Off: all drawn every frame.
    bool reuseShadowMap = true;
    /// True when the last Draw drew the shadow map (false: shadows off, or the last map kept).
    bool shadowMapDrawn() const { return shadowMapDrawn_; }
    /// True when the last Draw drew the settled casters' layer again (false: none, or kept).
    bool settledLayerDrawn() const { return settledLayerDrawn_; }
    /// Sets the state RenderOverlay promises its overlays.
    void PrepareOverlay(int width, int height);
    /// Where frames go in the framebuffer: the bottom-left corner of the `width` x `height` area
    /// that Draw clears and draws (a letterboxed window's picture). (0, 0) by default.
    void SetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        unsigned depthVao = 0, depthVbo = 0, depthEbo = 0;  // positions only, for the shadow pass
        uint32_t version = UINT32_MAX;
        uint64_t lastUsed = 0;
    };
    struct Program {
        unsigned id = 0;
        int viewProj = -1, toLight = -1, lightColor = -1, wrap = -1, sky = -1, ground = -1, eye = -1, atlas = -1;
        int shadowMap = -1, shadowLookup = -1, shadowUsed = -1, shadowStrength = -1, shadowTexel = -1;
        int normalOffset = -1;
        int depthBias = -1;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint32_t version = UINT32_MAX;
    };
    static constexpr int kPrograms = 3;  // indexed by ShaderKind
    GpuMesh& Upload(const Mesh& mesh);
    void Free(const GpuMesh& m);
    /// Streams the instances of the lists into the one buffer (the list's, the casters', the
    /// settled casters').
    void UploadInstances(const DrawList& list, const DrawList* casters, const DrawList* settled);
    void DropUnusedMeshes();
    void UseProgram(const Program& p, const RenderView& view, const SceneLighting& l);
    void BindAtlas(const GlyphAtlas& atlas);
    /// Draws the casters' depth from the light into `fbo` (after clearing the used corner, or
    /// over what it holds) with `program`: the depth-only one, or the lit one with its lookups off.
    void RenderShadowMap(const DrawList& casters, const std::vector<size_t>& offsets, const SceneLighting& l,
                         unsigned fbo, bool clear, const Program& program);
    void DrawBatches(const DrawList& list, const std::vector<size_t>& offsets, const glm::mat4& viewProj,
                     bool depthOnly);
    /// Culls back faces for closed parts (with the winding of a mirrored draw), or none.
    void SetFaces(DrawnFaces faces);
    void EnsureShadowTarget();
    void EnsureSettledTarget();
    /// Makes the map the settled layer with `casters` drawn over it: where the map already holds
    /// that layer, only the texels the last movers covered are copied back from it.
    void DrawOverSettled(const DrawList& casters, const SceneLighting& l, uint64_t settledKey);

    /// Texels [x0, x1) x [y0, y1) of the shadow map's used corner.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    /// Copies the depths of `r` from one framebuffer to the same place in another.
    static void CopyDepth(unsigned from, unsigned to, const TexelRect& r);
    /// The texels the casting batches of `casters` can cover in the map of volume `v`, with a
    /// texel to spare on each side.
    static TexelRect Footprint(const DrawList& casters, const ShadowVolume& v);
    /// The map's used corner with its rim of two texels: what is cleared and what lookups read.
    static TexelRect UsedCorner(const ShadowVolume& v);

    Program programs_[kPrograms];
    std::unordered_map<const GlyphAtlas*, GpuTexture> textures_;
    Program depthProgram_;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    // Movers are drawn over the kept layer with the lit program (see DrawOverSettled).
    bool moversWithLitProgram_ = false;
    bool shadowsOn_ = false;
    bool shadowMapDrawn_ = false;
    uint64_t shadowKey_ = 0;  // what the map in shadowTexture_ was drawn from; 0: nothing valid
    unsigned settledFbo_ = 0, settledTexture_ = 0;  // depth of the settled casters alone
    bool settledLayerDrawn_ = false;
    uint64_t settledKey_ = 0;  // what settledTexture_ was drawn from; 0: nothing valid
    // The map is the settled layer of this key except inside moverRect_, where the last movers
    // were drawn over it; 0: the map is something else.
    uint64_t mapOverSettledKey_ = 0;
    TexelRect moverRect_;
    // Set for the length of one Draw.
    const RenderView* view_ = nullptr;
    const SceneLighting* lighting_ = nullptr;
    int currentProgram_ = -1;
    DrawnFaces faces_ = DrawnFaces::Both;
    bool viewTurnsFaces_ = false;  // the pass's view shows outward faces clockwise
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<size_t> batchOffsets_;   // byte offset of each batch's instances
    std::vector<size_t> casterOffsets_;
    std::vector<size_t> settledOffsets_;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    uint64_t frame_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace engine
