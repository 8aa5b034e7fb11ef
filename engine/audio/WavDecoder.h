#pragma once
// Reads a WAV file into mono float samples, without SDL: clips are decoded and checked the same
// way in every run, and a headless run, which has no sound device, never loads SDL for them.
//
// Takes RIFF/WAVE files of PCM samples (8-bit unsigned, 16, 24 or 32-bit signed), 32-bit float,
// and the extensible header over either; any number of channels, averaged to one. Chunks other
// than "fmt " and "data" are skipped. A truncated data chunk is read as far as it goes, as
// players do; a missing or unknown header is an error.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes the WAV file held in `bytes` into `mono` (-1..1) at `rate` samples a second. False with
/// `error` saying what was wrong ("not a RIFF/WAVE file", "unsupported sample format 85").
bool DecodeWav(std::string_view bytes, int& rate, std::vector<float>& mono, std::string& error);

/// The same for the file at `path`; `error` also says when it cannot be read.
bool DecodeWavFile(const std::string& path, int& rate, std::vector<float>& mono, std::string& error);

}  // namespace engine
