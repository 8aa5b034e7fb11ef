/*
 * Streams an image into a PNG file while holding only one filtered row and one chunk of compressed
 * data. Open prepares the file and the zlib stream, WriteRows filters rows and passes them through
 * Deflate, which emits a chunk whenever it has output, and Close ends the stream and reports the
 * outcome. Failures after Open has succeeded collect in error_, which silences later writes until
 * Close returns the reason.
 */
#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace engine {

namespace {

// Size of out_, and so the largest IDAT payload.
constexpr size_t kChunkBytes = size_t(1) << 16;

// PNG stores integers with the high byte first: 1920 becomes 00 00 07 80.
void Be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

z_stream* Z(void* s) { return static_cast<z_stream*>(s); }

}  // namespace

// An image never closed counts as failed even if all its rows arrived, so Close removes a regular
// file.
PngWriter::~PngWriter() {
    if (!file_) return;
    std::string ignored;
    Fail("the image was left unfinished");
    (void)Close(ignored);
}

// Keeps the first reason, since later failures tend to follow from it.
void PngWriter::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

bool PngWriter::Open(const std::string& path, int width, int height, std::string& error) {
    path_ = path;
    width_ = width;
    height_ = height;
    rows_ = 0;
    error_.clear();
    // Non-blocking, so that a FIFO without a reader fails at once instead of holding the run.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO nobody reads.
        error = "cannot create \"" + path + "\": " + (errno == ENXIO ? "it is not a file" : std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the very file being written.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        error = "cannot write \"" + path + "\": it is not a file";
        return false;
    }
    removable_ = S_ISREG(st.st_mode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the FILE owns the descriptor, and fclose closes both.
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    auto* z = new z_stream{};
    stream_ = z;
    if (deflateInit(z, compressionLevel) != Z_OK) Fail("zlib refused to start");
    out_.resize(kChunkBytes);
    row_.resize(size_t(width) * 4 + 1);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Put(kSignature, sizeof kSignature);
    // The last three bytes stay zero: deflate compression, the standard filters, no interlacing.
    uint8_t ihdr[13] = {};
    Be32(ihdr, uint32_t(width));
    Be32(ihdr + 4, uint32_t(height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    Chunk("IHDR", ihdr, sizeof ihdr);
    // True even if the header could not be written; Close reports that.
    return true;
}

void PngWriter::Put(const void* data, size_t size) {
    if (!error_.empty() || size == 0) return;
    if (std::fwrite(data, 1, size, file_) != size) Fail(std::string("writing failed: ") + std::strerror(errno));
}

// The length field counts the data alone: IHDR says 13 but takes 25 bytes in the file.
void PngWriter::Chunk(const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    Be32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    Be32(tail, uint32_t(crc));
    Put(head, 8);
    Put(data, size);
    Put(tail, 4);
}

void PngWriter::Deflate(const uint8_t* data, size_t size, bool finish) {
    z_stream* z = Z(stream_);
    z->next_in = const_cast<Bytef*>(data);
    z->avail_in = uInt(size);
    for (;;) {
        z->next_out = out_.data();
        z->avail_out = uInt(out_.size());
        const int r = deflate(z, finish ? Z_FINISH : Z_NO_FLUSH);
        if (r == Z_STREAM_ERROR) return Fail("zlib failed");
        const size_t made = out_.size() - z->avail_out;
        if (made) Chunk("IDAT", out_.data(), made);
        // A full output buffer may mean zlib holds more, so only spare room ends a plain call.
        // Finishing goes on until zlib reports the stream's end.
        if (finish ? r == Z_STREAM_END : z->avail_in == 0 && z->avail_out != 0) return;
    }
}

void PngWriter::WriteRows(const uint8_t* rgba, int count) {
    const size_t stride = size_t(width_) * 4;
    // rows_ runs on across calls, so the image may come in strips of any height.
    for (int i = 0; i < count && error_.empty(); ++i, ++rows_) {
        if (rows_ >= height_) return Fail("more rows than the image's height");
        row_[0] = 1;  // the "sub" filter: flat colour turns into runs of zeros
        const uint8_t* p = rgba + size_t(i) * stride;
        // Each byte is stored less the same channel of the pixel to the left, modulo 256: 10 after
        // 250 gives 16. The first pixel has no left neighbour and is kept as is.
        for (size_t k = 0; k < stride; ++k) row_[1 + k] = uint8_t(p[k] - (k >= 4 ? p[k - 4] : 0));
        Deflate(row_.data(), row_.size(), false);
    }
}

bool PngWriter::Close(std::string& error) {
    if (!file_) {
        error = "the image was not opened";
        return false;
    }
    // Checked before the stream is finished, so a short image fails instead of ending normally.
    if (rows_ != height_) Fail("the image got " + std::to_string(rows_) + " of its " + std::to_string(height_) + " rows");
    if (error_.empty()) Deflate(nullptr, 0, true);
    deflateEnd(Z(stream_));
    delete Z(stream_);
    stream_ = nullptr;
    Chunk("IEND", nullptr, 0);
    // The data reaches the disk at the flush and the close: a full disk often shows only there.
    if (std::fflush(file_) != 0) Fail(std::string("writing failed: ") + std::strerror(errno));
    if (std::fclose(file_) != 0) Fail(std::string("closing the file failed: ") + std::strerror(errno));
    // Cleared even when fclose fails, because the FILE is gone either way; a second Close then
    // reports that nothing is open.
    file_ = nullptr;
    if (error_.empty()) return true;
    error = "cannot write \"" + path_ + "\": " + error_;
    if (removable_) ::unlink(path_.c_str());  // no truncated image is left to pass for a picture
    return false;
}

}  // namespace engine
