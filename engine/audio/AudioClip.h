#pragma once
// AudioClip: one sound file of the content folder, decoded once by the AudioSystem into mono
// float samples at the file's own rate and shared by every play of it. Clips are read and
// checked the same way with or without an audio device, so a broken clip shows up in headless
// runs too. A clip never changes after it is made: the mixer reads its samples from the audio
// thread without a lock.

#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// `samples`: mono, -1..1, at `rate` samples a second.
    AudioClip(std::string path, int rate, std::vector<float> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Content path, "sounds/pop.wav".
    const std::string& path() const { return path_; }
    /// File name without folder and extension ("pop"): the name plays are traced under.
    const std::string& name() const { return name_; }
    /// Duration in seconds (0 for an empty file).
    float length() const { return rate_ > 0 ? float(samples_.size()) / float(rate_) : 0.0f; }
    /// Samples a second of the file.
    int rate() const { return rate_; }
    /// The decoded samples, mono.
    const std::vector<float>& samples() const { return samples_; }
    /// The largest absolute sample (the clip's peak), 0..1.
    float peak() const { return peak_; }

private:
    std::string path_;
    std::string name_;
    int rate_;
    std::vector<float> samples_;
    float peak_ = 0.0f;
};

}  // namespace engine
