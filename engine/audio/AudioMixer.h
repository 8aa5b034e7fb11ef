#pragma once
// AudioMixer: sums the sounding one-shot plays into the output buffer. Knows nothing of SDL; the
// AudioSystem runs it from the audio device's callback (under the device lock) and tests and
// benchmarks drive it directly.
//
// A play is a voice: a clip, a read position, a step (the pitch times the clip's rate over the
// output rate: pitch is resampling, so a higher pitch also plays shorter) and a gain. Voices live
// in a fixed table, so starting a sound allocates nothing. Two caps keep a burst of plays from
// clipping or crowding out the rest:
// - at most `voicesPerClip` voices of one clip sound at once; a new play of a clip at its cap
//   stops that clip's oldest voice (ten pops in one frame sound as the newest few);
// - when every voice of the table sounds, a new play takes the oldest one.
// The mix is clamped to -1..1 at the end; clampedSamples() counts the samples that needed it, so
// a test can show that content stays clear of clipping.

#include <array>
#include <cstdint>

namespace engine {

class AudioClip;

class AudioMixer {
public:
    /// Voices in the table: plays that can sound at once.
    static constexpr int kVoices = 32;
    /// Default for voicesPerClip.
    static constexpr int kVoicesPerClip = 4;
    /// Lowest and highest pitch a play takes; others are clamped.
    static constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

    /// `outputRate`: frames a second of the buffers Mix fills.
    explicit AudioMixer(int outputRate = 44100);

    /// Starts `clip` at `gain` (0..1, clamped) and `pitch` (1 = as recorded). An empty clip
    /// plays nothing. The clip must outlive its voices (the AudioSystem keeps clips for its life).
    void Play(const AudioClip& clip, float gain, float pitch = 1.0f);
    /// Fills `out` with `frames` interleaved stereo float frames: every voice summed, times the
    /// master gain, clamped. Voices that reach their clip's end stop.
    void Mix(float* out, int frames);
    /// Stops every voice at once.
    void StopAll();

    /// Multiplies the whole mix, 0..1 (the global volume).
    void SetMasterGain(float gain);
    /// Output frames a second; changing it applies to plays started afterwards.
    void SetOutputRate(int rate) { outputRate_ = rate > 0 ? rate : 44100; }
    int outputRate() const { return outputRate_; }
    /// Voices one clip may hold at once (1..kVoices, clamped).
    void SetVoicesPerClip(int voices);
    int voicesPerClip() const { return perClip_; }

    /// Voices sounding now.
    int activeVoices() const;
    /// Voices of `clip` sounding now.
    int VoicesOf(const AudioClip& clip) const;
    /// Output samples clamped since the mixer was made (0 while the content stays in range).
    long clampedSamples() const { return clamped_; }

private:
    struct Voice {
        const float* samples = nullptr;  // null: free
        const AudioClip* clip = nullptr;
        uint32_t length = 0;
        double position = 0.0;
        float step = 1.0f;
        float gain = 0.0f;
        uint64_t started = 0;  // play order: the smallest is the oldest
    };
    Voice& VoiceFor(const AudioClip& clip);
    static void MixVoice(Voice& voice, float* out, int frames);

    std::array<Voice, kVoices> voices_{};
    uint64_t plays_ = 0;
    long clamped_ = 0;
    float master_ = 1.0f;
    int outputRate_;
    int perClip_ = kVoicesPerClip;
};

}  // namespace engine
