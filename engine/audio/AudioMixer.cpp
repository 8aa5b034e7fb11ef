/*
 * Mixes mono clips into interleaved stereo through a fixed set of voices. Play claims a voice and
 * sets its read step; Mix adds up the sounding voices, then applies master gain and limits the
 * result. A voice with null `samples` is free, and the start counter decides which one is
 * replaced.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

void AudioMixer::SetMasterGain(float gain) { master_ = std::clamp(gain, 0.0f, 1.0f); }

void AudioMixer::SetVoicesPerClip(int voices) { perClip_ = std::clamp(voices, 1, kVoices); }

AudioMixer::Voice& AudioMixer::VoiceFor(const AudioClip& clip) {
    // The clip's own oldest voice when it is at its cap; else a free voice; else the oldest of all.
    Voice* oldestOfClip = nullptr;
    Voice* free = nullptr;
    Voice* oldest = &voices_[0];
    int ofClip = 0;
    for (Voice& v : voices_) {
        if (!v.samples) {
            if (!free) free = &v;
            continue;
        }
        // The second test moves `oldest` off the first voice when that one is free.
        if (v.started < oldest->started || !oldest->samples) oldest = &v;
        if (v.clip == &clip) {
            ++ofClip;
            if (!oldestOfClip || v.started < oldestOfClip->started) oldestOfClip = &v;
        }
    }
    if (ofClip >= perClip_) return *oldestOfClip;
    return free ? *free : *oldest;
}

void AudioMixer::Play(const AudioClip& clip, float gain, float pitch) {
    if (clip.samples().empty() || clip.rate() <= 0) return;
    Voice& v = VoiceFor(clip);
    // The voice borrows the clip's buffer, so the clip must outlive its playback.
    v.samples = clip.samples().data();
    v.clip = &clip;
    v.length = uint32_t(clip.samples().size());
    v.position = 0.0;
    // Source samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz advances 0.5.
    v.step = std::clamp(pitch, kMinPitch, kMaxPitch) * float(clip.rate()) / float(outputRate_);
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.started = ++plays_;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    // Linear interpolation between neighbouring samples; the sample past the end reads as 0.
    const float* s = v.samples;
    // Play rejects empty clips, so this cannot wrap below zero.
    const uint32_t last = v.length - 1;
    double pos = v.position;
    const double step = v.step;
    const float gain = v.gain;
    for (int i = 0; i < frames; ++i) {
        uint32_t at = uint32_t(pos);
        if (at > last) {
            // Frees the voice; the rest of the block keeps what other voices wrote.
            v.samples = nullptr;
            v.clip = nullptr;
            return;
        }
        float frac = float(pos - double(at));
        float a = s[at];
        float b = at < last ? s[at + 1] : 0.0f;
        float value = (a + (b - a) * frac) * gain;
        // Adds instead of assigning, so Mix must zero the buffer first.
        out[2 * i] += value;
        out[2 * i + 1] += value;
        pos += step;
    }
    v.position = pos;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    for (Voice& v : voices_)
        if (v.samples) MixVoice(v, out, frames);
    const float master = master_;
    for (int i = 0; i < 2 * frames; ++i) {
        float x = out[i] * master;
        if (x > 1.0f || x < -1.0f) {
            x = std::clamp(x, -1.0f, 1.0f);
            // Counts samples, so one loud frame adds two.
            ++clamped_;
        }
        out[i] = x;
    }
}

void AudioMixer::StopAll() {
    for (Voice& v : voices_) v = Voice{};
}

int AudioMixer::activeVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

int AudioMixer::VoicesOf(const AudioClip& clip) const {
    return int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.samples && v.clip == &clip; }));
}

}  // namespace engine
