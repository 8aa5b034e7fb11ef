#pragma once
// AudioClip: one sound file of the content folder, loaded once by the AudioSystem and shared by
// every source that plays it. Without an audio device the file is still read and checked (so a
// broken clip shows up in headless runs too), but no samples are kept.

#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    AudioClip(std::string path, float length, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Content path, "sounds/pop.wav".
    const std::string& path() const { return path_; }
    /// File name without folder and extension ("pop"): the name plays are traced under.
    const std::string& name() const { return name_; }
    /// Duration in seconds (0 when unknown).
    float length() const { return length_; }
    /// The mixer's samples; null without an audio device.
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string path_;
    std::string name_;
    float length_;
    Mix_Chunk* chunk_;
};

}  // namespace engine
