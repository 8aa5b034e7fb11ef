/*
 * Opens an OpenGL context without a window, gives it a colour and a depth-stencil target, and
 * turns drawn frames into PNG files. Open has to succeed before Resize or any drawing, because GL
 * calls need the context it makes current. MakeTargets and FreeTargets pair up over the same three
 * handles: a change of size or sample count frees first and then makes again. ReadFramebuffer and
 * WritePng stand apart from the class and share one pixel layout.
 */
#include "engine/render/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

OffscreenContext::~OffscreenContext() {
    if (context_) {
        // The order matters: the targets can only be deleted while their context is current, and
        // the context is released before it is destroyed.
        FreeTargets();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display stays initialised for the rest of the process: terminating it unloads the
    // driver, which leaves its allocations behind, and the next capture would load it again.
    if (display_) eglReleaseThread();
}

bool OffscreenContext::Open(int width, int height, std::string& error) {
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (!display_ || !eglInitialize(display_, &major, &minor)) {
        error = "no surfaceless EGL display (is Mesa's EGL installed?)";
        // Null makes the destructor skip its EGL calls.
        display_ = nullptr;
        return false;
    }
    // Has to come before the context is created, since EGL otherwise makes an OpenGL ES context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind desktop OpenGL";
        return false;
    }
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is needed because nothing is ever drawn to an EGL surface; all output goes to the
    // framebuffer object.
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (!context_ || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error = "cannot create a surfaceless OpenGL 3.3 core context (EGL error " +
                std::to_string(eglGetError()) + ")";
        context_ = nullptr;
        return false;
    }
    width_ = width;
    height_ = height;
    MakeTargets();
    // Checks the framebuffer that MakeTargets has just left bound.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers refuse multisampled targets; a plain one still gives a correct image.
        FreeTargets();
        // Zero samples asks for ordinary storage from the same multisample call. The value stays,
        // so later resizes do not try multisampling again.
        samples_ = 0;
        MakeTargets();
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is incomplete";
            return false;
        }
    }
    return true;
}

// Leaves the new framebuffer bound. Colour and depth use the same sample count, because a mix
// would make the framebuffer incomplete.
void OffscreenContext::MakeTargets() {
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
}

void OffscreenContext::FreeTargets() {
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    drawFbo_ = colorRb_ = depthRb_ = 0;
}

// The framebuffer is made anew, so callers should ask framebuffer() again instead of keeping the
// old handle.
void OffscreenContext::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    FreeTargets();
    width_ = width;
    height_ = height;
    MakeTargets();
}

std::vector<uint8_t> ReadFramebuffer(unsigned framebuffer, int width, int height, int x, int y) {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    unsigned resolveFbo = 0, resolveRb = 0;
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0) glReadBuffer(GL_BACK);  // the frame not yet shown
    // Asks about the framebuffer bound just above. Multisampled pixels cannot be read directly, so
    // a count above zero takes the detour through a scratch target.
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glGenRenderbuffers(1, &resolveRb);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        // A multisample resolve may not scale, so both rectangles have the same size and the
        // scratch target is exactly width by height.
        glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        x = y = 0;  // the scratch target holds just the area
    }
    // `rows` has no gaps between lines. An alignment of 8, for example, would pad a 3-pixel line
    // from 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (resolveFbo) {
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteRenderbuffers(1, &resolveRb);
    }
    // The caller's framebuffer is left bound for both reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The frame is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    // GL reads bottom row first; images store the top row first.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> swap(stride);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rows.data() + size_t(y) * stride;
        uint8_t* b = rows.data() + size_t(height - 1 - y) * stride;
        std::memcpy(swap.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, swap.data(), stride);
    }
    return rows;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Frames are large and mostly flat colour: light compression is nearly as small and far faster.
    stbi_write_png_compression_level = 2;
    // The last argument is the byte distance between rows, so `rgba` must be tightly packed and
    // hold width * height * 4 bytes.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write \"" + path + "\" (does the folder exist and is it writable?)";
        return false;
    }
    return true;
}

}  // namespace engine
