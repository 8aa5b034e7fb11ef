#pragma once
// OffscreenContext: an OpenGL 3.3 core context with no window and no display (surfaceless EGL,
// software rendering when there is no GPU), drawing into a 4x multisampled framebuffer that is
// resolved for reading back.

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

    /// Makes the context current and its framebuffer `width` x `height`. False with the reason.
    [[nodiscard]] bool Open(int width, int height, std::string& error);
    /// Resizes the framebuffer (no-op when the size is unchanged).
    void Resize(int width, int height);
    /// The framebuffer to draw into.
    unsigned framebuffer() const { return drawFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void MakeTargets();
    void FreeTargets();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
    int samples_ = 4;
};

/// Reads the colour of the `width` x `height` area at (`x`, `y`) of `framebuffer` (resolving
/// multisampling into a scratch target first when needed) as RGBA8 rows, top row first, so it
/// can be written as an image file.
std::vector<uint8_t> ReadFramebuffer(unsigned framebuffer, int width, int height, int x = 0, int y = 0);

/// Writes RGBA8 pixels (top row first) as a PNG. False with the reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
