/*
 * Walks the chunks of a WAV file held in memory and averages the channels of each frame into one
 * float. DecodeWavFile reads the whole file and hands the bytes to DecodeWav, which keeps the
 * format fields until the data chunk arrives and returns there. Supported has settled the encoding
 * by then, so Sample can read without checks of its own.
 */
#include "engine/audio/WavDecoder.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value lowest byte first, whatever the machine's own order. Callers keep n to 4 at
// most and at + n inside b. The uint8_t cast stops a byte such as 0x80 from spreading its sign
// over the higher bits.
uint32_t Le(std::string_view b, size_t at, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

/// One sample at `p` of `bits` bits in `tag`'s encoding, as -1..1.
float Sample(const char* p, uint16_t tag, uint16_t bits) {
    std::string_view s(p, bits / 8);
    if (tag == kFormatFloat) {
        float f;
        uint32_t u = Le(s, 0, 4);
        std::memcpy(&f, &u, 4);
        return f;
    }
    switch (bits) {
    // Unsigned, with silence at 128: 0 gives -1, 128 gives 0, 255 gives about 0.992.
    case 8: return (float(uint8_t(p[0])) - 128.0f) / 128.0f;
    case 16: return float(int16_t(Le(s, 0, 2))) / 32768.0f;
    // Shifting up puts the 24-bit sign at bit 31, and shifting back copies it down: 0xFFFFFF
    // becomes 0xFFFFFF00, then -1.
    case 24: return float(int32_t(Le(s, 0, 3) << 8) >> 8) / 8388608.0f;
    default: return float(double(int32_t(Le(s, 0, 4))) / 2147483648.0);
    }
}

bool Supported(const Format& f, std::string& error) {
    const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(f.tag) + " of " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.channels == 0 || f.rate == 0) {
        error = "the format chunk gives no channels or no sample rate";
        return false;
    }
    return true;
}

bool ReadFormat(std::string_view chunk, Format& f, std::string& error) {
    if (chunk.size() < 16) {
        error = "the format chunk is too short";
        return false;
    }
    f.tag = uint16_t(Le(chunk, 0, 2));
    f.channels = uint16_t(Le(chunk, 2, 2));
    f.rate = Le(chunk, 4, 4);
    // An extensible chunk under 26 bytes keeps its tag, which Supported then refuses.
    f.bits = uint16_t(Le(chunk, 14, 2));
    // The extensible header names the real encoding in the first two bytes of its sub-format.
    if (f.tag == kFormatExtensible && chunk.size() >= 26) f.tag = uint16_t(Le(chunk, 24, 2));
    return Supported(f, error);
}

}  // namespace

bool DecodeWav(std::string_view b, int& rate, std::vector<float>& mono, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        const size_t declared = Le(b, at + 4, 4);
        // Cut to the bytes left: in a 100-byte file, a chunk at 36 that declares 1000 gets 56. The
        // loop condition keeps the subtraction from wrapping.
        const size_t size = std::min(declared, b.size() - (at + 8));
        std::string_view body = b.substr(at + 8, size);
        if (id == "fmt ") {
            if (!ReadFormat(body, format, error)) return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Not zero, because ReadFormat accepts only whole-byte sample sizes and at least one
            // channel; the division below relies on it.
            const size_t frameBytes = size_t(format.bits / 8) * format.channels;
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
            const size_t frames = body.size() / frameBytes;
            mono.assign(frames, 0.0f);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0.0f;
                for (size_t c = 0; c < format.channels; ++c)
                    sum += Sample(body.data() + i * frameBytes + c * (format.bits / 8), format.tag, format.bits);
                mono[i] = sum / float(format.channels);
            }
            rate = int(format.rate);
            return true;
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool DecodeWavFile(const std::string& path, int& rate, std::vector<float>& mono, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, rate, mono, error);
}

}  // namespace engine
