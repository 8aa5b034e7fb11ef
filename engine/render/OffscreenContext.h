#pragma once
// OffscreenContext: an OpenGL 3.3 core context with no window and no display (surfaceless EGL,
// software rendering when there is no GPU), drawing into a framebuffer multisampled as asked (see
// engine/platform/Multisampling.h) that is resolved for reading back; frames past
// kMultisamplePixels are drawn without multisampling.
// Desktop and headless only: a browser page has its canvas alone, and Open says so.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context current and its framebuffer `width` x `height`, with `msaa` samples a
    /// pixel (0, 2, 4, or kMsaaAutomatic: 4 on a GPU, 0 on a software rasteriser). False with
    /// the reason.
    [[nodiscard]] bool Open(int width, int height, int msaa, std::string& error);
    /// Resizes the framebuffer and sets its samples a pixel as Open does (no-op when neither
    /// changes).
    void Resize(int width, int height, int msaa);
    /// The largest frame drawn multisampled: 4 Mpx (a 1440x2560 phone fits), 128 MB of targets.
    /// Larger frames take 8 bytes a pixel (colour and depth): 512 MB at 8192 x 8192.
    static constexpr int64_t kMultisamplePixels = int64_t(1) << 22;
    /// Samples a pixel of the current targets (the chosen count, 0 for a large frame).
    int samples() const { return samples_; }
    /// The framebuffer to draw into.
    unsigned framebuffer() const { return drawFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void MakeTargets();
    void FreeTargets();
    void DropContext();  // makes no context current and destroys ours, if any

    [[maybe_unused]] void* display_ = nullptr;  // EGL (none in the browser build)
    [[maybe_unused]] void* context_ = nullptr;
    unsigned drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
    int samples_ = 0;
    int chosenSamples_ = 0;  // what Open chose for frames that fit kMultisamplePixels
    bool softwareRasteriser_ = false;  // the context's driver draws on the CPU
    bool multisampleRefused_ = false;  // the driver refused multisampled targets once
};

/// Writes the colour of the `width` x `height` area at (`x`, `y`) of `framebuffer` as a PNG
/// file, reading it back a strip of rows at a time (resolving multisampling strip by strip), so
/// the CPU side never holds the frame. False with the reason (PngWriter: every write checked).
[[nodiscard]] bool WriteFramebufferPng(const std::string& path, unsigned framebuffer, int width, int height, int x,
                                       int y, std::string& error);

}  // namespace engine
