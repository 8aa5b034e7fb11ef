/*
 * Turns a finished draw list into GL calls with one shader program and one dynamic vertex and
 * index buffer. The first Draw that has batches builds the program, the buffers and a white texel;
 * each Draw then uploads the whole list and issues its batches in order. TextureFor supplies each
 * batch's texture and uploads it only when the source's version differs from the cached one. The
 * vertex fields carry the shape data, so quads of different modes can share a batch.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/platform/Gl.h"
#include "engine/platform/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/MipChain.h"
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <string>

namespace engine {

namespace {

// Locations 0 to 6 must match the order of the attributes array in Build. The position maps
// 0..uCanvasSize to clip space -1..1: on a canvas 1080 wide, x = 270 becomes 270 / 1080 * 2 - 1 =
// -0.5.
const char* kVertexShader = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aColor2;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec4 aFill;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
out vec4 vFill;
void main() {
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vColor2 = aColor2;
    vParams = aParams;
    vFill = aFill;
}
)";

// Distances are in shape units (text: atlas pixels); fwidth turns them into screen pixels so
// every edge gets one pixel of antialiasing at any scale.
const char* kFragmentShader = R"(uniform sampler2D uTexture;
uniform int uGlyphs;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
in vec4 vFill;
out vec4 fragColor;

const float PI = 3.14159265;

float Coverage(float d) {
    float w = max(fwidth(d), 1e-4);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float FillMask() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method == 0 || amount >= 1.0) return 1.0;
    int origin = int(vFill.z + 0.5);
    vec2 size = max(2.0 * vParams.yz, vec2(1e-4));
    vec2 t = vLocal / size + 0.5;
    if (method == 1) return Coverage(((origin == 1 ? 1.0 - t.x : t.x) - amount) * size.x);
    if (method == 2) return Coverage(((origin == 3 ? 1.0 - t.y : t.y) - amount) * size.y);
    float start = origin == 0 ? PI : origin == 1 ? 0.0 : origin == 2 ? -0.5 * PI : 0.5 * PI;
    float a = atan(vLocal.y, vLocal.x);
    float swept = mod(vFill.w > 0.0 ? start - a : a - start, 2.0 * PI);
    return Coverage((swept - amount * 2.0 * PI) * max(length(vLocal), 1.0));
}

void main() {
    int mode = int(vParams.x + 0.5);
    if (mode == 3) {
        float s = texture(uTexture, vUv).r;
        float d = (128.0 / 255.0 - s) * (255.0 / 127.0) * vParams.z;
        float w = max(fwidth(d), 1e-4);
        float inside = clamp(0.5 - d / w, 0.0, 1.0);
        float outlined = vParams.y > 0.0 ? clamp(0.5 - (d - vParams.y) / w, 0.0, 1.0) : 0.0;
        vec4 fill = vec4(vColor.rgb * vColor.a, vColor.a) * inside;
        vec4 outline = vec4(vColor2.rgb * vColor2.a, vColor2.a) * outlined;
        fragColor = fill + outline * (1.0 - fill.a);
        return;
    }
    vec4 c = (uGlyphs == 1 ? vec4(1.0) : texture(uTexture, vUv)) * vColor;
    float a = FillMask();
    vec2 halfSize = vParams.yz;
    if (mode == 1) {
        a *= Coverage(RoundBox(vLocal, halfSize, vParams.w));
    } else if (mode == 2) {
        vec2 h = max(halfSize, vec2(1e-4));
        float d = (length(vLocal / h) - 1.0) * min(h.x, h.y);
        if (vParams.w > 0.0) d = abs(d + 0.5 * vParams.w) - 0.5 * vParams.w;
        a *= Coverage(d);
    }
    fragColor = vec4(c.rgb * c.a, c.a) * a;
}
)";

}  // namespace

UiRenderer::UiRenderer() = default;

// No GL calls here: the renderer goes with the engine's modules, when the window's context may
// already be gone (the window closes first). Its objects belong to that context and are freed
// with it.
UiRenderer::~UiRenderer() = default;

// Needs a current GL context, which is why Draw calls it and the constructor does not. A shader
// failure returns before any buffer or texture is made.
bool UiRenderer::Build() {
    std::string error;
    program_ = BuildGlProgram(kVertexShader, kFragmentShader, error);
    if (!program_) {
        Log::Error("UI " + error);
        return false;
    }
    canvasSizeLocation_ = glGetUniformLocation(program_, "uCanvasSize");
    textureLocation_ = glGetUniformLocation(program_, "uTexture");
    glyphsLocation_ = glGetUniformLocation(program_, "uGlyphs");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // Bound before the buffers because the vertex array records the element buffer binding, and
    // Draw relies on that when it binds only vao_.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    struct Attribute {
        int size;
        size_t offset;
    } attributes[] = {
        {2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},     {2, offsetof(UiVertex, local)},
        {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, color2)}, {4, offsetof(UiVertex, params)},
        {4, offsetof(UiVertex, fill)},
    };
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo_ must
    // still be bound here. The 7 is the length of the attributes array; a new vertex field changes
    // both, and the shader inputs too.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    // Sampling white leaves the vertex colour unchanged when the shader multiplies the two, so
    // untextured shapes need no shader path of their own.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Returns the GL texture for a source, uploading it if needed. An upload leaves that texture bound
// on the active unit, so callers bind the result themselves.
unsigned UiRenderer::TextureFor(const UiTexture& texture) {
    if (texture.kind == UiTextureKind::White || !texture.source) return white_;
    // A source seen for the first time gets an entry with id 0, which the checks below take as
    // "not made yet".
    Texture& t = textures_[texture.source];
    uint32_t version = 0;
    int w = 0, h = 0;
    const void* pixels = nullptr;
    bool glyphs = texture.kind == UiTextureKind::Glyphs;
    if (glyphs) {
        // The shader takes an atlas value of 128 as the glyph's edge and 255 as one full spread
        // inside it: (128 - 255) / 127 = -1 spread.
        const auto* atlas = static_cast<const GlyphAtlas*>(texture.source);
        version = atlas->version(), w = atlas->width(), h = atlas->height(), pixels = atlas->pixels().data();
    } else {
        const auto* sprite = static_cast<const Sprite*>(texture.source);
        version = sprite->serial, w = sprite->width, h = sprite->height, pixels = sprite->pixels.data();
    }
    if (t.id && t.version == version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // GL assumes rows padded to 4 bytes by default. Atlas rows are one byte per pixel and tightly
    // packed, so a width of 510 would be read with a stride of 512 and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, glyphs ? GL_R8 : GL_RGBA8, w, h, 0, glyphs ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    // Sprites are often drawn smaller than their pixels: mipmaps keep them smooth. Distance
    // fields must not be averaged down that way, so glyph atlases stay single-level.
    if (!glyphs) {
        // Level 0 was uploaded above, so the chain counts from 1. No maximum level is set, so the
        // mipmap filter below needs levels down to 1 x 1: a 4 x 2 sprite takes 2 x 1 and 1 x 1.
        const MipChain mips(static_cast<const uint8_t*>(pixels), w, h);
        for (int i = 1; i <= mips.levels(); ++i) {
            const MipChain::Level l = mips.level(i);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, l.pixels);
        }
    }
    // A mipmap filter on the single-level atlas would leave the texture incomplete, hence plain
    // linear for glyphs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glyphs ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at a border would blend in pixels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = version;
    return t.id;
}

// Leaves depth testing and culling off and blending on when it returns; only the vertex array and
// program are unbound.
void UiRenderer::Draw(const UiDrawList& list, glm::vec2 canvasSize) {
    if (failed_ || list.batches().empty()) return;
    // A failed build is remembered in failed_, so a broken shader is logged once and not on every
    // frame.
    if (!ready_) {
        ready_ = Build();
        failed_ = !ready_;
        if (failed_) return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader writes premultiplied colour
    glUseProgram(program_);
    glUniform2f(canvasSizeLocation_, canvasSize.x, canvasSize.y);
    glUniform1i(textureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole buffer store, so the list may grow or shrink freely between frames.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(UiVertex)), list.vertices().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices().size() * sizeof(uint32_t)), list.indices().data(),
                 GL_STREAM_DRAW);
    // With depth testing off, this order alone decides what covers what.
    for (const UiBatch& b : list.batches()) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        // Tells the shader not to use the atlas as a colour image: a shape quad inside a glyph
        // batch draws in its plain vertex colour. Text quads return before this is read.
        glUniform1i(glyphsLocation_, b.texture.kind == UiTextureKind::Glyphs ? 1 : 0);
        // The offset is in bytes, not indices: a batch starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
