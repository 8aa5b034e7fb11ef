#include "engine/render/OffscreenContext.h"

#include "engine/platform/Gl.h"
#include "engine/platform/Multisampling.h"

#if !defined(__EMSCRIPTEN__)
#include "engine/platform/SharedLibrary.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>


namespace engine {

#if !defined(__EMSCRIPTEN__)
namespace {

// EGL, opened when the first offscreen context is made (a screenshot, a test that draws).
#define TUNNIX_EGL_FUNCTIONS(X)                                                                    \
    X(eglBindAPI) X(eglCreateContext) X(eglDestroyContext) X(eglGetError) X(eglGetProcAddress)     \
    X(eglInitialize) X(eglMakeCurrent) X(eglReleaseThread)

struct EglFunctions {
#define TUNNIX_EGL_POINTER(name) decltype(&::name) name = nullptr;
    TUNNIX_EGL_FUNCTIONS(TUNNIX_EGL_POINTER)
#undef TUNNIX_EGL_POINTER
    PFNEGLGETPLATFORMDISPLAYEXTPROC eglGetPlatformDisplayEXT = nullptr;
};

EglFunctions& Egl() {
    static EglFunctions functions;
    return functions;
}

bool OpenEgl(std::string& error) {
    static SharedLibrary library("libEGL.so.1");
    return library.Open([](SharedLibrary& l) -> const char* {
        EglFunctions& egl = Egl();
        #define TUNNIX_EGL_FIND(name) TUNNIX_LIBRARY_FIND(l, egl, name)
        TUNNIX_EGL_FUNCTIONS(TUNNIX_EGL_FIND)
#undef TUNNIX_EGL_FIND
        egl.eglGetPlatformDisplayEXT =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl.eglGetProcAddress("eglGetPlatformDisplayEXT"));
        return egl.eglGetPlatformDisplayEXT ? nullptr : "eglGetPlatformDisplayEXT";
    }, error);
}

void* GlFunction(const char* name) { return reinterpret_cast<void*>(Egl().eglGetProcAddress(name)); }

}  // namespace
#endif

OffscreenContext::~OffscreenContext() {
#if !defined(__EMSCRIPTEN__)
    if (context_) FreeTargets();
    DropContext();
    // The display stays initialised for the rest of the process: terminating it unloads the
    // driver, which leaves its allocations behind, and the next capture would load it again.
    if (display_) Egl().eglReleaseThread();
#endif
}

bool OffscreenContext::Open(int width, int height, int msaa, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)width;
    (void)height;
    (void)msaa;
    error = "a browser page draws only into its canvas (there is no offscreen context)";
    return false;
#else
    if (!OpenEgl(error)) return false;
    display_ = Egl().eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (!display_ || !Egl().eglInitialize(display_, &major, &minor)) {
        error = "no surfaceless EGL display (is Mesa's EGL installed?)";
        display_ = nullptr;
        return false;
    }
    if (!Egl().eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind desktop OpenGL";
        return false;
    }
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context_ = Egl().eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (!context_ || !Egl().eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error = "cannot create a surfaceless OpenGL 3.3 core context (EGL error " +
                std::to_string(Egl().eglGetError()) + ")";
        DropContext();
        return false;
    }
    if (!GlFunctionTable::Load(GlFunction, error)) {
        // The table is part filled: nothing may be freed through it, so the context goes now,
        // before the destructor would free the targets it never made.
        DropContext();
        return false;
    }
    width_ = width;
    height_ = height;
    softwareRasteriser_ = IsSoftwareRasteriser();  // the driver stays what it is while the context lives
    chosenSamples_ = ChooseMsaa(msaa, softwareRasteriser_);
    MakeTargets();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers refuse multisampled targets; a plain one still gives a correct image.
        FreeTargets();
        multisampleRefused_ = true;
        MakeTargets();
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is incomplete";
            return false;
        }
    }
    return true;
#endif
}

#if !defined(__EMSCRIPTEN__)
void OffscreenContext::DropContext() {
    if (context_) {
        Egl().eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        Egl().eglDestroyContext(display_, context_);
    }
    context_ = nullptr;
}
#endif

void OffscreenContext::MakeTargets() {
    // Four samples a pixel of colour and depth take 32 bytes: past a phone's screens the
    // targets alone would take gigabytes (8192 x 8192: 2 GB), so large frames are drawn plain.
    samples_ = int64_t(width_) * height_ <= kMultisamplePixels && !multisampleRefused_ ? chosenSamples_ : 0;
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

void OffscreenContext::Resize(int width, int height, int msaa) {
    const int chosen = ChooseMsaa(msaa, softwareRasteriser_);
    if (width == width_ && height == height_ && chosen == chosenSamples_) return;
    FreeTargets();
    width_ = width;
    height_ = height;
    chosenSamples_ = chosen;
    MakeTargets();
}

namespace {

// Rows read back at a time: a strip of a frame, never the frame, is held on the CPU side.
constexpr int kStripRows = 64;

// The scratch target a multisampled area is resolved into before it is read (0 when the
// framebuffer is plain). Resolving a strip at a time keeps the scratch target a strip high.
struct Resolve {
    unsigned fbo = 0, rb = 0;
    Resolve(int width, int height) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    }
    ~Resolve() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &rb);
    }
};

}  // namespace

bool WriteFramebufferPng(const std::string& path, unsigned framebuffer, int width, int height, int x, int y,
                         std::string& error) {
    PngWriter png;
    if (!png.Open(path, width, height, error)) return false;
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0) glReadBuffer(GL_BACK);  // the frame not yet shown
    glGetIntegerv(GL_SAMPLES, &samples);
    std::unique_ptr<Resolve> resolve;
    if (samples > 0) resolve = std::make_unique<Resolve>(width, std::min(height, kStripRows));
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> strip(stride * size_t(std::min(height, kStripRows)));
    std::vector<uint8_t> swap(stride);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, images from the top: strips go top first, each flipped.
    for (int top = 0; top < height; top += kStripRows) {
        const int rows = std::min(kStripRows, height - top);
        const int bottom = y + height - top - rows;  // the strip's lowest row in GL's terms
        if (resolve) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->fbo);
            glBlitFramebuffer(x, bottom, x + width, bottom + rows, 0, 0, width, rows, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, resolve->fbo);
            glReadPixels(0, 0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        } else {
            glReadPixels(x, bottom, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        }
        // The frame is opaque whatever blending left in the alpha channel.
        for (size_t i = 3; i < stride * size_t(rows); i += 4) strip[i] = 255;
        for (int r = 0; r < rows / 2; ++r) {
            uint8_t* a = strip.data() + size_t(r) * stride;
            uint8_t* b = strip.data() + size_t(rows - 1 - r) * stride;
            std::memcpy(swap.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, swap.data(), stride);
        }
        png.WriteRows(strip.data(), rows);
    }
    resolve.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return png.Close(error);
}

}  // namespace engine
