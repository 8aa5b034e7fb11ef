#include "engine/render/GlRenderer.h"

#include "engine/platform/Gl.h"
#include "engine/platform/Multisampling.h"
#include "engine/render/GlProgram.h"
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvRect;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vBase;  // vColor's rgb in linear light, for the lit program
out vec2 vUv;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // Inverse transpose of rotation * scale without inverting a matrix per vertex.
    mat3 m = mat3(iModel);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = aColor * iColor;
    vBase = pow(max(vColor.rgb, vec3(0.0)), vec3(2.2));
    // Glyph quads: the unit quad's corners pick the glyph's rectangle (v0 belongs to the top).
    vec2 t = aPosition.xy + 0.5;
    vUv = vec2(mix(iUvRect.x, iUvRect.z, t.x), mix(iUvRect.w, iUvRect.y, t.y));
    gl_Position = uViewProj * world;
}
)";

// Lighting runs in linear light: colours are authored as seen, converted, lit and converted back.
// The scene's own colours arrive converted (once a frame, not once a pixel).
const char* kLitFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vBase;
uniform vec3 uToLight;      // unit vector towards the light
uniform vec3 uLightColor;   // linear
uniform float uWrap;
uniform vec3 uSky;          // linear
uniform vec3 uGround;       // linear
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowLookup;  // world to (u, v, depth) in the shadow map
uniform vec2 uShadowUsed;    // the corner of the map drawn this frame
uniform float uShadowStrength;  // 0 = shadows off
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform float uDepthBias;
out vec4 outColor;
// Share of the light reaching this point: four filtered comparisons (each already blends 2 x 2
// texels) soften the edge over about four texels.
float Lightness(vec3 n) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 s = (uShadowLookup * vec4(vWorld + n * uNormalOffset, 1.0)).xyz;  // orthographic: w = 1
    if (s.x < 0.0 || s.x > uShadowUsed.x || s.y < 0.0 || s.y > uShadowUsed.y || s.z > 1.0) return 1.0;
    float z = s.z - uDepthBias;
    vec2 d = vec2(uShadowTexel);
    float sum = texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), z)) +
                texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), z));
    return mix(1.0, sum * 0.25, uShadowStrength);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    // Thin cards (confetti, quads) are lit on whichever side faces the viewer.
    if (dot(n, v) < 0.0) n = -n;
    float wrapped = dot(n, uToLight) + uWrap;
    // A face turned past the light's reach is dark whatever the shadow map says: no lookup.
    float lit = wrapped > 0.0 ? Lightness(n) : 0.0;
    float diffuse = max(wrapped / (1.0 + uWrap), 0.0) * lit;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float specular = pow(max(dot(n, normalize(uToLight + v)), 0.0), 40.0) * 0.18 * lit * lit;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.12;
    vec3 c = vBase * (ambient + uLightColor * diffuse) + uLightColor * specular + uSky * rim;
    outColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
}
)";

const char* kUnlitFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Distance-field text: 0.5 in the atlas is the outline of the glyph; the edge is smoothed over
// about a pixel whatever the size on screen.
const char* kTextFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* kDepthFragment = R"(void main() {}
)";

// Colours are authored as seen on screen; light adds up in linear light (as the shaders convert).
glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

// Every scene program shares the one instanced vertex shader.
unsigned Link(const char* fragment, std::string& error) { return BuildGlProgram(kVertex, fragment, error); }

// How long a mesh may go undrawn before its buffers can be freed; Upload makes them again if it
// comes back.
constexpr uint64_t kDropAfterFrames = 600;

// Words mixed in four lanes, word i into lane i % 4, so that each step waits only on its own
// lane's last one (a matrix is four words a lane), folded into one value at the end.
class Digest {
public:
    void Mix(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i + 8 <= bytes; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            Step(lanes_[(i / 8) % 4], w);
        }
    }
    uint64_t Value() const {
        uint64_t h = lanes_[0];
        for (int k = 1; k < 4; ++k) Step(h, lanes_[k]);
        return h ? h : 1;
    }

private:
    static void Step(uint64_t& h, uint64_t w) {
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    uint64_t lanes_[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
};

// A digest of everything the shadow map's depths depend on: the light volume, and each caster
// batch's mesh (and its version), part, faces and world matrices. Colours do not matter.
uint64_t ShadowKey(const DrawList& casters, const ShadowVolume& v) {
    Digest d;
    d.Mix(&v.lightViewProj, sizeof v.lightViewProj);
    const uint64_t size = (uint64_t(uint32_t(v.width)) << 32) | uint32_t(v.height);
    d.Mix(&size, 8);
    for (const DrawBatch* b : casters.batches()) {
        if (!DrawList::CastsShadow(*b)) continue;
        const uint64_t head[3] = {b->meshId, (uint64_t(b->mesh->version()) << 32) | b->part,
                                  (uint64_t(b->faces) << 32) | b->instances.size()};
        d.Mix(head, sizeof head);
        for (const InstanceData& i : b->instances) d.Mix(&i.model, sizeof i.model);
    }
    return d.Value();
}

}  // namespace

// Leaves the atlas bound on texture unit 0, the unit UseProgram assigns to uAtlas. Textures are
// looked up by the atlas's address.
void GlRenderer::BindAtlas(const GlyphAtlas& atlas) {
    GpuTexture& t = textures_[&atlas];
    glActiveTexture(GL_TEXTURE0);
    if (!t.id) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // GL's default minifying filter wants mipmaps; only level 0 is filled, so the texture
        // would count as incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (t.version != atlas.version()) {
        // Glyphs are added on first use, so the atlas is sent again whenever it grew.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows are one byte per texel, hence the alignment of 1: under GL's default of 4, a row of
        // 510 texels would be read as 512 bytes and each row would start further off.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        t.version = atlas.version();
    }
}

// The context that owns these objects must be current here. A name of 0 marks something that was
// not created, such as a shadow target in a run without shadows.
GlRenderer::~GlRenderer() {
    for (auto& [atlas, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, m] : meshes_) Free(m);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (settledFbo_) glDeleteFramebuffers(1, &settledFbo_);
    if (settledTexture_) glDeleteTextures(1, &settledTexture_);
    if (depthProgram_.id) glDeleteProgram(depthProgram_.id);
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

// Stops at the first program that fails, leaving its log in `error`. The shadow targets are not
// made here but by the Ensure methods, when a map is first drawn.
bool GlRenderer::Init(std::string& error) {
    // The order must match the values of ShaderKind, because DrawBatches picks the program with
    // int(b->shader).
    const char* fragments[kPrograms] = {kLitFragment, kUnlitFragment, kTextFragment};
    for (int i = 0; i < kPrograms; ++i) {
        Program& p = programs_[i];
        p.id = Link(fragments[i], error);
        if (!p.id) return false;
        // GL returns -1 for a uniform the program does not use. UseProgram relies on that to tell
        // which programs take an atlas or lighting.
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        p.toLight = glGetUniformLocation(p.id, "uToLight");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.wrap = glGetUniformLocation(p.id, "uWrap");
        p.sky = glGetUniformLocation(p.id, "uSky");
        p.ground = glGetUniformLocation(p.id, "uGround");
        p.eye = glGetUniformLocation(p.id, "uEye");
        p.atlas = glGetUniformLocation(p.id, "uAtlas");
        p.shadowMap = glGetUniformLocation(p.id, "uShadowMap");
        p.shadowLookup = glGetUniformLocation(p.id, "uShadowLookup");
        p.shadowUsed = glGetUniformLocation(p.id, "uShadowUsed");
        p.shadowStrength = glGetUniformLocation(p.id, "uShadowStrength");
        p.shadowTexel = glGetUniformLocation(p.id, "uShadowTexel");
        p.normalOffset = glGetUniformLocation(p.id, "uNormalOffset");
        p.depthBias = glGetUniformLocation(p.id, "uDepthBias");
    }
    depthProgram_.id = Link(kDepthFragment, error);
    if (!depthProgram_.id) return false;
    depthProgram_.viewProj = glGetUniformLocation(depthProgram_.id, "uViewProj");
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// Returns the GPU copy of `mesh`, refilling its buffers only when the version differs. A refill
// changes the bound vertex array and array buffer, so a caller must bind its own afterwards.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    // Set before the early return, so that a mesh drawn every frame without changing is not
    // dropped as unused.
    g.lastUsed = frame_;
    if (g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glGenVertexArrays(1, &g.depthVao);
        glGenBuffers(1, &g.depthVbo);
        glGenBuffers(1, &g.depthEbo);
    }
    // The shadow pass shades each welded corner once (on a software rasteriser vertices are
    // shaded on the submitting thread); normals and colours take the attributes' defaults.
    const Mesh::DepthGeometry& depth = mesh.depthGeometry();
    glBindVertexArray(g.depthVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.depthVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(depth.positions.size() * sizeof(glm::vec3)), depth.positions.data(),
                 GL_STATIC_DRAW);
    // The vertex array records the element buffer binding, so each array has to be bound before
    // its index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.depthEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(depth.indices.size() * sizeof(uint32_t)), depth.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // Only the enabling and the divisor are fixed here. The pointers of 3 to 8 depend on where a
    // batch's instances landed in the shared buffer, so DrawBatches sets them for each draw.
    for (unsigned a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(MeshVertex, color));
    for (unsigned a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    g.version = mesh.version();
    return g;
}

void GlRenderer::UploadInstances(const DrawList& list, const DrawList* casters, const DrawList* settled) {
    // An upper bound: it also counts caster instances that `put` skips because their batch casts
    // no shadow, so the writes below always fit.
    const size_t count =
        list.instanceCount() + (casters ? casters->instanceCount() : 0) + (settled ? settled->instanceCount() : 0);
    const size_t bytes = count * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphaning the buffer each frame lets the driver keep last frame's copy while it draws.
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    auto put = [&offset](const DrawList& l, std::vector<size_t>& offsets, bool castersOnly) {
        offsets.clear();
        for (const DrawBatch* b : l.batches()) {
            // Recorded even for a batch that is then skipped, so that offsets[i] always belongs to
            // the i-th batch; DrawBatches steps through both together.
            offsets.push_back(offset);
            if (castersOnly && !DrawList::CastsShadow(*b)) continue;
            const size_t n = b->instances.size() * sizeof(InstanceData);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(n), b->instances.data());
            offset += n;
        }
    };
    put(list, batchOffsets_, false);
    if (casters) put(*casters, casterOffsets_, true);
    if (settled) put(*settled, settledOffsets_, true);
}

// Makes `p` current and sets its uniforms for this view and light. DrawBatches calls it when the
// shader changes, not for every batch.
void GlRenderer::UseProgram(const Program& p, const RenderView& view, const SceneLighting& l) {
    glUseProgram(p.id);
    glm::mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    if (p.atlas >= 0) glUniform1i(p.atlas, 0);
    if (p.toLight < 0) return;
    const float length = glm::length(l.lightDirection);
    // The direction is negated because the shader wants the way towards the light. A zero vector
    // cannot be normalised and is replaced by light from straight above.
    const glm::vec3 toLight = length > 0.0f ? -l.lightDirection / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 lightColor = ToLinear(l.lightColor), sky = ToLinear(l.ambientSky), ground = ToLinear(l.ambientGround);
    glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
    glUniform1f(p.wrap, l.wrap);
    glUniform3fv(p.sky, 1, glm::value_ptr(sky));
    glUniform3fv(p.ground, 1, glm::value_ptr(ground));
    glUniform3fv(p.eye, 1, glm::value_ptr(view.eye));
    // At strength 0 the shader returns before reading the map, which matters because Draw leaves
    // no texture on unit 1 while shadows are off.
    glUniform1f(p.shadowStrength, shadowsOn_ ? l.shadowStrength : 0.0f);
    glUniform1i(p.shadowMap, 1);
    glUniformMatrix4fv(p.shadowLookup, 1, GL_FALSE, glm::value_ptr(l.shadow.lookup));
    glUniform2fv(p.shadowUsed, 1, glm::value_ptr(l.shadow.usedUv));
    glUniform1f(p.shadowTexel, 1.0f / float(kShadowSize));
    // One and a half texels in world units: with texels 0.02 wide, the lookup point moves 0.03
    // along the normal, which keeps a surface from shadowing itself.
    glUniform1f(p.normalOffset, l.shadow.texelWorld * 1.5f);
    glUniform1f(p.depthBias, l.shadow.depthBias);
}

void GlRenderer::Free(const GpuMesh& m) {
    const unsigned arrays[2] = {m.vao, m.depthVao};
    const unsigned buffers[4] = {m.vbo, m.ebo, m.depthVbo, m.depthEbo};
    glDeleteVertexArrays(2, arrays);
    glDeleteBuffers(4, buffers);
}

// Runs after the frame's draws, when every mesh just drawn carries the current frame number.
void GlRenderer::DropUnusedMeshes() {
    // The sweep is made on every 120th frame only, so buffers can outlive the limit a little: a
    // mesh last drawn in frame 601 is 599 frames old at frame 1200 and stays, then goes at frame
    // 1320.
    if (frame_ % 120 != 0) return;
    std::erase_if(meshes_, [this](auto& entry) {
        const GpuMesh& m = entry.second;
        if (frame_ - m.lastUsed < kDropAfterFrames) return false;
        Free(m);
        return true;
    });
}

namespace {

// A square depth texture of the shadow map's size with a framebuffer drawing into it. The map
// the lit pass reads compares depths in the sampler (filtered, for smooth edges); the settled
// layer is only ever copied from, texel for texel.
void MakeDepthTarget(unsigned& texture, unsigned& fbo, bool forLookups) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, GlRenderer::kShadowSize, GlRenderer::kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);  // ES takes 24-bit depth only as integers
    const GLint filter = forLookups ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (forLookups) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);  // ES has no glDrawBuffer
    glReadBuffer(GL_NONE);
}

}  // namespace

void GlRenderer::EnsureShadowTarget() {
    if (shadowFbo_) return;
    shadowKey_ = 0;
    mapOverSettledKey_ = 0;
    MakeDepthTarget(shadowTexture_, shadowFbo_, true);
#if !defined(__EMSCRIPTEN__)
    // WebGL refuses to draw while a texture the program can sample is the one being drawn into,
    // even one it never reads; there the movers take the depth-only program.
    moversWithLitProgram_ = IsSoftwareRasteriser();
#endif
}

void GlRenderer::EnsureSettledTarget() {
    if (settledFbo_) return;
    settledKey_ = 0;
    MakeDepthTarget(settledTexture_, settledFbo_, false);
}

GlRenderer::TexelRect GlRenderer::UsedCorner(const ShadowVolume& v) {
    return {0, 0, std::min(v.width + 2, kShadowSize), std::min(v.height + 2, kShadowSize)};
}

GlRenderer::TexelRect GlRenderer::Footprint(const DrawList& casters, const ShadowVolume& v) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const DrawBatch* b : casters.batches()) {
        if (!DrawList::CastsShadow(*b)) continue;
        const Bounds& part = b->mesh->partBounds(b->part);
        if (part.empty()) continue;
        for (const InstanceData& i : b->instances) {
            const glm::mat4 toClip = v.lightViewProj * i.model;
            for (int c = 0; c < 8; ++c) {
                const glm::vec4 p = toClip * glm::vec4(part.Corner(c), 1.0f);  // orthographic: w = 1
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
        }
    }
    if (lo.x > hi.x) return {};
    // Clip space [-1, 1] spans the used corner; a texel more each side covers rounding.
    const glm::vec2 size(float(v.width), float(v.height));
    const glm::vec2 a = glm::floor((lo * 0.5f + 0.5f) * size) - 1.0f;
    const glm::vec2 z = glm::ceil((hi * 0.5f + 0.5f) * size) + 1.0f;
    const TexelRect used = UsedCorner(v);
    TexelRect r;
    r.x0 = int(std::clamp(a.x, 0.0f, float(used.x1)));
    r.y0 = int(std::clamp(a.y, 0.0f, float(used.y1)));
    r.x1 = int(std::clamp(z.x, 0.0f, float(used.x1)));
    r.y1 = int(std::clamp(z.y, 0.0f, float(used.y1)));
    return r;
}

void GlRenderer::CopyDepth(unsigned from, unsigned to, const TexelRect& r) {
    if (r.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GlRenderer::DrawOverSettled(const DrawList& casters, const SceneLighting& l, uint64_t settledKey) {
    EnsureShadowTarget();
    // The whole cleared corner and its rim (what lookups read), unless the map already holds the
    // layer: then only where the last movers were (one small box in play, not a million texels).
    TexelRect copy = UsedCorner(l.shadow);
    if (mapOverSettledKey_ == settledKey && !settledLayerDrawn_) copy = moverRect_;
    CopyDepth(settledFbo_, shadowFbo_, copy);
    // Drawn into the map itself: a patch of the movers' size would cost less on a software
    // rasteriser, but its shifted window coordinates round differently, and the picture must
    // be the one a map drawn whole gives, bit for bit.
    //
    // On a software rasteriser they are drawn with the lit program (its lookups off, no colour
    // to write), which the lit pass then goes on using. A change of program makes the driver
    // look at the map's binding again at the lit pass's first draw, and finding the map still
    // being drawn it waits until every rasteriser thread has finished this pass (for one box)
    // before the lit pass can even be set up: that wait was most of what a moving box cost a
    // frame. The map stays bound for lookups while it is drawn; with lookups off nothing reads
    // it. The vertex shader is the depth-only program's, so the depths are the same.
    const Program& program = moversWithLitProgram_ ? programs_[int(ShaderKind::Lit)] : depthProgram_;
    RenderShadowMap(casters, casterOffsets_, l, shadowFbo_, false, program);
    moverRect_ = Footprint(casters, l.shadow);
    mapOverSettledKey_ = settledKey;
}

void GlRenderer::RenderShadowMap(const DrawList& casters, const std::vector<size_t>& offsets, const SceneLighting& l,
                                 unsigned fbo, bool clear, const Program& program) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, l.shadow.width, l.shadow.height);
    glDepthMask(GL_TRUE);
    if (clear) {
        // The used corner and a rim of two texels (what the filtered taps at its edge read) are
        // cleared; the rest of the map is never read.
        glEnable(GL_SCISSOR_TEST);
        const TexelRect used = UsedCorner(l.shadow);
        glScissor(used.x0, used.y0, used.x1, used.y1);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(l.shadow.lightViewProj));
    if (program.shadowStrength >= 0) glUniform1f(program.shadowStrength, 0.0f);  // no lookups in the map being drawn
    DrawBatches(casters, offsets, l.shadow.lightViewProj, true);
}

// Changes GL state only when `faces` differs from the last call, so faces_ must mirror the real
// state; DrawBatches resets both together before its loop.
void GlRenderer::SetFaces(DrawnFaces faces) {
    if (faces == faces_) return;
    if (faces == DrawnFaces::Both) {
        glDisable(GL_CULL_FACE);
    } else {
        if (faces_ == DrawnFaces::Both) glEnable(GL_CULL_FACE);
        // The two reversals cancel out: a mirrored batch under a view that turns faces over is
        // counter-clockwise again. Either one alone makes front faces clockwise.
        glFrontFace((faces == DrawnFaces::FrontMirrored) != viewTurnsFaces_ ? GL_CW : GL_CCW);
    }
    faces_ = faces;
}

void GlRenderer::DrawBatches(const DrawList& list, const std::vector<size_t>& offsets, const glm::mat4& viewProj,
                             bool depthOnly) {
    // A face counter-clockwise seen from outside has its normal towards the eye; carried into clip
    // space by a matrix of positive determinant it turns clockwise on screen (clip space's depth
    // runs away from the eye). The camera's left-handed view does that; the light's view does not.
    viewTurnsFaces_ = glm::determinant(viewProj) > 0.0f;
    faces_ = DrawnFaces::Both;  // overlays may have left any culling state
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    size_t index = 0;
    for (const DrawBatch* b : list.batches()) {
        // Taken before any batch is skipped, so the index stays in step with the list.
        const size_t offset = offsets[index++];
        if (depthOnly && !DrawList::CastsShadow(*b)) continue;
        if (!depthOnly) {
            if (b->transparent) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended batches are tested against depth but do not write it, so they cannot
                // hide what is drawn behind them later.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            const int kind = int(b->shader);
            if (kind != currentProgram_) {
                UseProgram(programs_[kind], *view_, *lighting_);
                currentProgram_ = kind;
            }
        }
        SetFaces(b->faces);
        GpuMesh& g = Upload(*b->mesh);
        glBindVertexArray(depthOnly ? g.depthVao : g.vao);
        // Has to follow Upload, which may have bound a mesh's own buffer: glVertexAttribPointer
        // takes its data from whichever array buffer is bound at the time.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizei stride = sizeof(InstanceData);
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, (void*)(offset + c * sizeof(glm::vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(offset + offsetof(InstanceData, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, (void*)(offset + offsetof(InstanceData, uvRect)));
        if (b->atlas && !depthOnly) BindAtlas(*b->atlas);
        // GL wants the start in bytes, so firstIndex 36 becomes 144. The same range is used with
        // the depth index buffer, so depthGeometry must keep its indices in the mesh's order.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b->indexCount), GL_UNSIGNED_INT,
                                (void*)(size_t(b->firstIndex) * sizeof(uint32_t)), GLsizei(b->instances.size()));
    }
    glBindVertexArray(0);
    // Leaves culling off and the winding at GL's default for whatever draws next.
    SetFaces(DrawnFaces::Both);
    glFrontFace(GL_CCW);
}

void GlRenderer::Draw(const DrawList& list, const DrawList* casters, const RenderView& view,
                      const SceneLighting& lighting, const glm::vec4& clear, int width, int height,
                      unsigned framebuffer, const DrawList* settledCasters) {
    ++frame_;
    shadowsOn_ = casters && lighting.shadow.valid && glm::dot(lighting.lightColor, lighting.lightColor) > 0.0f;
    settledLayerDrawn_ = false;
    if (shadowsOn_ && reuseShadowMap && settledCasters) {
        // The settled casters' depth is kept in a layer of its own, copied into the map each time
        // the others change, and the others drawn over it. The depth test keeps the nearest
        // depth whatever the order, so the map is the one all casters drawn together would give.
        const uint64_t settledKey = ShadowKey(*settledCasters, lighting.shadow);
        const uint64_t both[2] = {settledKey, ShadowKey(*casters, lighting.shadow)};
        const uint64_t key = (both[0] * 0xC2B2AE3D27D4EB4Full ^ both[1]) | 1;
        shadowMapDrawn_ = !(shadowFbo_ && key == shadowKey_);
        settledLayerDrawn_ = shadowMapDrawn_ && !(settledFbo_ && settledKey == settledKey_);
        UploadInstances(list, shadowMapDrawn_ ? casters : nullptr, settledLayerDrawn_ ? settledCasters : nullptr);
        if (settledLayerDrawn_) {
            EnsureSettledTarget();
            RenderShadowMap(*settledCasters, settledOffsets_, lighting, settledFbo_, true, depthProgram_);
            settledKey_ = settledKey;
        }
        if (shadowMapDrawn_) {
            DrawOverSettled(*casters, lighting, settledKey);
            shadowKey_ = key;
        }
    } else {
        // A still scene under a still light gives the same map: the last one is kept.
        const uint64_t key = shadowsOn_ ? ShadowKey(*casters, lighting.shadow) : 0;
        shadowMapDrawn_ = shadowsOn_ && !(reuseShadowMap && shadowFbo_ && key == shadowKey_);
        UploadInstances(list, shadowMapDrawn_ ? casters : nullptr, nullptr);
        if (shadowMapDrawn_) {
            EnsureShadowTarget();
            RenderShadowMap(*casters, casterOffsets_, lighting, shadowFbo_, true, depthProgram_);
            shadowKey_ = key;
            mapOverSettledKey_ = 0;
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(originX_, originY_, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glEnable(GL_SCISSOR_TEST);  // a clear ignores the viewport; the letterbox bars stay as they are
    glScissor(originX_, originY_, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    view_ = &view;
    lighting_ = &lighting;
    currentProgram_ = -1;
    DrawBatches(list, batchOffsets_, view.projection * view.view, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DropUnusedMeshes();
}

// Sets the state for flat drawing over the finished scene: blending on, depth test and culling
// off. No program or vertex array stays bound, so the overlay must bind its own.
void GlRenderer::PrepareOverlay(int width, int height) {
    glViewport(originX_, originY_, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    glBindVertexArray(0);
}

}  // namespace engine
