#pragma once
// AudioSystem: sound output and the clip cache; an engine module,
// `Engine::Instance->Module<AudioSystem>()`.
//
// Output is the engine's own AudioMixer on an SDL audio device (float stereo; SDL converts to
// whatever the device wants). The device is opened on first use, and only when the game runs in
// a window. Headless, or when no device opens (a machine without sound), the game runs silently:
// clips are still decoded and checked and every play is still traced, so runs look the same in
// every mode. Clips are decoded once, on first request; starting a play allocates nothing.
// Each play is one trace record: kind "sound", name = the clip's name, fields "clip" (content
// path), "volume" (the play's own scale), "global" (the global volume at that moment), "pitch"
// and, for plays made on behalf of a named effect, "effect".
// While the application is paused (Application::SetPaused) the device stops pulling samples, so
// every sounding play is held where it is and goes on when the application resumes.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AudioSystem final : public EngineModule {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    /// The clip at content path `path` ("sounds/pop.wav", in the AssetCache's folder), loaded once. Null when the file is
    /// missing or unreadable; that is logged once, naming the file.
    const AudioClip* Clip(std::string_view path);

    /// Plays `clip` once at `volumeScale` (0..1) times the global volume and at `pitch` (1 = as
    /// recorded; 2 = an octave up, and half as long). One-shot plays overlap; the mixer's caps
    /// apply (at most AudioMixer::voicesPerClip of one clip, the oldest stopped). `effect` names
    /// the request in the trace.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f, float pitch = 1.0f, std::string_view effect = {});

    /// The global volume, 0..1; 0 mutes every sound, playing ones included. Clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// True once a device is open and sounds are really heard.
    bool hasDevice() const { return device_ != 0; }
    /// Plays requested so far (heard or not).
    long playCount() const { return plays_; }
    /// Sounds being mixed right now (0 without a device, and while held).
    int soundingCount() const;
    /// Sounding voices of `clip` (0 without a device).
    int VoicesOf(const AudioClip& clip) const;
    /// True while the application pause holds the sounds.
    bool held() const { return held_; }
    /// Output samples the mixer had to clamp so far.
    long clampedSamples() const;

private:
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void EnsureDevice();
    void Hold(bool held);
    std::unique_ptr<AudioClip> Decode(const std::string& path, std::string& problem) const;
    static void Callback(void* self, uint8_t* stream, int bytes);

    Engine& engine_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>, PathHash, std::equal_to<>> clips_;
    AudioMixer mixer_;
    float volume_ = 1.0f;
    bool triedDevice_ = false;
    uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 = none
    long plays_ = 0;
    int pauseListener_ = 0;
    bool held_ = false;
};

}  // namespace engine
