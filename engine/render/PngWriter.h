#pragma once
// PngWriter: writes an RGBA8 image as a PNG file row by row, so that a large frame never needs
// a second copy of itself (or a compressed one) in memory. Every write and the close are checked:
// a full disk, a device such as /dev/full or a folder that vanished fails the image, and a
// failed image leaves no file behind. A FIFO, socket or folder at the path is refused at once.
//
//   PngWriter png;
//   if (!png.Open(path, width, height, error)) ...
//   png.WriteRows(rows, count);     // top row first, `count` rows of width * 4 bytes
//   if (!png.Close(error)) ...      // false when any write failed

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    /// zlib's level (0..9); frames are large and mostly flat colour, so light compression is
    /// nearly as small and far faster.
    int compressionLevel = 2;

    /// Creates `path` and writes the header. False with the reason.
    [[nodiscard]] bool Open(const std::string& path, int width, int height, std::string& error);
    /// Adds `count` rows (top first). Failures are kept for Close.
    void WriteRows(const uint8_t* rgba, int count);
    /// Finishes the image and closes the file; false with the reason (and the file removed)
    /// when any write, the flush or the close failed, or fewer rows than the height were given.
    [[nodiscard]] bool Close(std::string& error);

private:
    void Chunk(const char type[4], const uint8_t* data, size_t size);
    void Put(const void* data, size_t size);
    void Deflate(const uint8_t* data, size_t size, bool finish);
    void Fail(std::string why);

    std::string path_;
    std::FILE* file_ = nullptr;
    void* stream_ = nullptr;  // z_stream
    std::vector<uint8_t> out_;  // one IDAT chunk's payload
    std::vector<uint8_t> row_;  // the filter byte and one row
    bool removable_ = false;    // a regular file (a device is written to, never removed)
    int width_ = 0, height_ = 0, rows_ = 0;
    std::string error_;
};

}  // namespace engine
