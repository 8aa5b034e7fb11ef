// PngWriter: what it writes decodes to the pixels it was given, and a write that fails anywhere
// (a full device, a FIFO, rows missing) is an error that leaves no image behind.

#include "engine/render/PngWriter.h"
#include "support/Png.h"
#include "support/TempDir.h"


#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

namespace {

std::vector<uint8_t> Noise(int width, int height) {
    std::mt19937 random(7);
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (uint8_t& b : px) b = uint8_t(random());
    return px;
}

}  // namespace

TEST(PngWriter, WritesRowsInStripsThatDecodeToTheSamePixels) {
    TempDir dir;
    constexpr int kW = 37, kH = 150;  // strips of 64 rows and a short last one
    const std::vector<uint8_t> px = Noise(kW, kH);
    engine::PngWriter png;
    std::string error;
    ASSERT_TRUE(png.Open(dir / "a.png", kW, kH, error)) << error;
    for (int top = 0; top < kH; top += 64) png.WriteRows(px.data() + size_t(top) * kW * 4, std::min(64, kH - top));
    ASSERT_TRUE(png.Close(error)) << error;
    const Png back = Png::Read(dir / "a.png");
    ASSERT_FALSE(back.rgba.empty()) << "the file decodes as a PNG";
    EXPECT_EQ(back.w, kW);
    EXPECT_EQ(back.h, kH);
    EXPECT_EQ(back.rgba, px) << "every pixel decodes as written";
}

TEST(PngWriter, AFailedWriteIsAnErrorAndLeavesNoImage) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    const std::vector<uint8_t> px = Noise(64, 64);
    struct Case {
        std::string path;
        int rows;          // rows given of 64
        bool opens;
        const char* cause;  // in the error
    } cases[] = {
        // The device takes the open and refuses the data: only the flush or the close tells.
        {"/dev/full", 64, true, "No space left on device"},
        {dir / "pipe.png", 64, false, "it is not a file"},
        {dir / "missing/a.png", 64, false, "No such file or directory"},
        {dir / "short.png", 40, true, "the image got 40 of its 64 rows"},
    };
    for (const Case& c : cases) {
        engine::PngWriter png;
        std::string error;
        const bool opened = png.Open(c.path, 64, 64, error);
        EXPECT_EQ(opened, c.opens) << c.path << ": " << error;
        if (opened) {
            png.WriteRows(px.data(), c.rows);
            EXPECT_FALSE(png.Close(error)) << c.path;
        }
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "short.png")) << "no truncated image is left";
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}
