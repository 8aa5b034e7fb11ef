// The WAV reader that decodes every clip (with or without a sound device): the sample formats the
// content may use, channels averaged to mono, chunks it must step over, and refusals that say
// what is wrong with the file.

#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds small sound files in memory, byte by byte, and compares what DecodeWav returns with
// worked-out samples or a piece of the expected error. Put writes little-endian numbers, Chunk
// frames a body with its id and size, Format produces a complete format chunk, and Riff wraps the
// joined chunks, so a case can reorder, omit or shorten them. Sound files on disk go through
// DecodeWavFile, which takes a path and returns its results through the same rate, samples and
// error arguments.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    // The size counts the body alone, not the pad byte added below: "abc" is stored as size 3
    // followed by 4 bytes. A reader that advances by the size alone would land one byte before the
    // next id.
    Put(c, uint32_t(body.size()), 4);
    c += body;
    if (body.size() & 1) c += '\0';
    return c;
}

// Tag 1 is integer PCM and 3 is float. With extensible set, the tag moves into the sub-format
// field and 0xFFFE takes its place at the front.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false) {
    std::string f;
    Put(f, extensible ? 0xFFFE : tag, 2);
    Put(f, channels, 2);
    Put(f, rate, 4);
    // Multiplying before dividing keeps whole bytes: 8000 * 2 * 16 / 8 = 32000 bytes a second for
    // 16-bit stereo.
    Put(f, rate * channels * bits / 8, 4);
    Put(f, channels * bits / 8, 2);
    Put(f, bits, 2);
    if (extensible) {
        // The 22 bytes are those still to come: 2 valid bits, 4 mask, 2 tag and 14 for the rest of
        // the GUID. A change to any of them must change this number.
        Put(f, 22, 2);        // extension size
        Put(f, bits, 2);      // valid bits
        Put(f, 0, 4);         // channel mask
        Put(f, tag, 2);       // sub-format: the real encoding, then the rest of its GUID
        f += std::string(14, '\x01');
    }
    return Chunk("fmt ", f);
}

std::string Riff(const std::string& chunks) {
    std::string w = "RIFF";
    // The 4 is the "WAVE" tag, which the RIFF size includes. One 16-bit mono file with two samples
    // gives 4 + 24 + 12 = 40, and is 48 bytes long.
    Put(w, uint32_t(4 + chunks.size()), 4);
    return w + "WAVE" + chunks;
}

}  // namespace

TEST(WavDecoder, EachSampleFormatDecodesToMonoAtTheFilesRate) {
    std::string pcm8, pcm16, pcm24, pcm32, flt;
    // 8-bit samples are unsigned around 128, so 0xC0 is (192 - 128) / 128 = 0.5. The wider
    // integers are signed: 0xC000 is -16384, and divided by 32768 that is -0.5.
    Put(pcm8, 0x80, 1), Put(pcm8, 0xC0, 1);                  // 0, +0.5
    Put(pcm16, 0x4000, 2), Put(pcm16, 0xC000, 2);            // +0.5, -0.5
    Put(pcm24, 0x400000, 3), Put(pcm24, 0xC00000, 3);        // +0.5, -0.5
    Put(pcm32, 0x40000000, 4), Put(pcm32, 0xC0000000, 4);    // +0.5, -0.5
    Put(flt, 0x3F000000, 4), Put(flt, 0xBF000000, 4);        // +0.5f, -0.5f
    // The stereo case reads the two 16-bit samples as one frame, (0.5 - 0.5) / 2 = 0. In the cut
    // case the headers take 12 + 24 + 8 = 44 bytes, so 3 of the 4 data bytes remain: one whole
    // sample, and a stray byte that must yield nothing.
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> expected;
    } cases[] = {
        {"8-bit unsigned mono", Riff(Format(1, 1, 8000, 8) + Chunk("data", pcm8)), {0.0f, 0.5f}},
        {"16-bit mono", Riff(Format(1, 1, 8000, 16) + Chunk("data", pcm16)), {0.5f, -0.5f}},
        {"16-bit stereo averages its two channels", Riff(Format(1, 2, 8000, 16) + Chunk("data", pcm16)), {0.0f}},
        {"24-bit mono", Riff(Format(1, 1, 8000, 24) + Chunk("data", pcm24)), {0.5f, -0.5f}},
        {"32-bit mono", Riff(Format(1, 1, 8000, 32) + Chunk("data", pcm32)), {0.5f, -0.5f}},
        {"32-bit float mono", Riff(Format(3, 1, 8000, 32) + Chunk("data", flt)), {0.5f, -0.5f}},
        {"extensible over 16-bit", Riff(Format(1, 1, 8000, 16, true) + Chunk("data", pcm16)), {0.5f, -0.5f}},
        {"odd-sized chunks before the data are stepped over",
         Riff(Chunk("LIST", "abc") + Format(1, 1, 8000, 16) + Chunk("fact", "x") + Chunk("data", pcm16)), {0.5f, -0.5f}},
        {"a data chunk cut short is read as far as it goes",
         Riff(Format(1, 1, 8000, 16) + Chunk("data", pcm16)).substr(0, 44 + 3), {0.5f}},
    };
    for (const Case& c : cases) {
        int rate = 0;
        std::vector<float> mono;
        std::string error;
        ASSERT_TRUE(DecodeWav(c.file, rate, mono, error)) << c.what << ": " << error;
        EXPECT_EQ(rate, 8000) << c.what;
        // Has to stop the test on a mismatch, because the loop below indexes expected by the
        // decoded length.
        ASSERT_EQ(mono.size(), c.expected.size()) << c.what;
        // The tolerance is wider than one 16-bit step, about 0.00003, so the exact scaling divisor
        // does not matter.
        for (size_t i = 0; i < mono.size(); ++i) EXPECT_NEAR(mono[i], c.expected[i], 1e-4f) << c.what << " #" << i;
    }
}

TEST(WavDecoder, FilesItCannotPlayAreRefusedSayingWhy) {
    std::string two;
    Put(two, 0, 2);
    struct Case {
        // A label for failure output; it has no part in the decoding.
        const char* what;
        std::string file;
        // Only a fragment of the message, looked up with find, so the decoder may add detail
        // around it.
        const char* says;
    } cases[] = {
        {"text", "not a sound", "not a RIFF/WAVE file"},
        {"another RIFF", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
        {"compressed samples", Riff(Format(85, 1, 8000, 16) + Chunk("data", two)), "unsupported sample format 85"},
        {"12-bit samples", Riff(Format(1, 1, 8000, 12) + Chunk("data", two)), "unsupported sample format 1 of 12 bits"},
        {"no channels", Riff(Format(1, 0, 8000, 16) + Chunk("data", two)), "no channels"},
        {"data first", Riff(Chunk("data", two) + Format(1, 1, 8000, 16)), "data chunk comes before the format"},
        {"no data", Riff(Format(1, 1, 8000, 16)), "no data chunk"},
        {"no format", Riff(Chunk("LIST", "abcd")), "no format chunk"},
        {"short format", Riff(Chunk("fmt ", "abcd") + Chunk("data", two)), "format chunk is too short"},
    };
    for (const Case& c : cases) {
        int rate = 0;
        std::vector<float> mono;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.file, rate, mono, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    int rate = 0;
    std::vector<float> mono;
    EXPECT_FALSE(DecodeWavFile("/nonexistent/sound.wav", rate, mono, error));
    // Compared whole: the message does not contain the path, so a caller that wants to name the
    // file must add it.
    EXPECT_EQ(error, "cannot be read");
}

TEST(WavDecoder, TheShippedSoundsDecode) {
    for (const char* name : {"coin", "pop", "win"}) {
        int rate = 0;
        std::vector<float> mono;
        std::string error;
        // The path starts at the source tree, so the test does not depend on the working
        // directory.
        EXPECT_TRUE(DecodeWavFile(std::string(TUNNIX_SOURCE_DIR) + "/content/sounds/" + name + ".wav", rate, mono, error))
            << name << ": " << error;
        EXPECT_GT(rate, 0) << name;
        EXPECT_FALSE(mono.empty()) << name;
    }
}
