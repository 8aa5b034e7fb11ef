#pragma once
// AudioSystem: sound output (SDL2_mixer) and the clip cache; an engine module,
// `Engine::Instance->Module<AudioSystem>()`.
//
// The audio device is opened on first use, and only when the game runs in a window. Headless,
// or when no device opens (a machine without sound), the game runs silently: clips are still
// checked and every play is still traced, so runs look the same in every mode.
// Each play is one trace record: kind "sound", name = the clip's name, fields "clip" (content
// path), "volume" (the play's own scale) and "global" (the global volume at that moment).
// While the application is paused (Application::SetPaused) every sounding play is held where
// it is and goes on when the application resumes.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Engine.h"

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

    /// Plays `clip` once at `volumeScale` (0..1) times the global volume. One-shot plays overlap
    /// freely; a new one never cuts off one still sounding (up to 32 at a time).
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    /// The global volume, 0..1; 0 mutes every sound, playing ones included. Clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// True once a device is open and sounds are really heard.
    bool hasDevice() const { return device_ == Device::Open; }
    /// Plays requested so far (heard or not).
    long playCount() const { return plays_; }
    /// Sounds being mixed right now (0 without a device, and while held).
    int soundingCount() const;
    /// True while the application pause holds the sounds.
    bool held() const { return held_; }

private:
    enum class Device { Untried, Open, None };
    void EnsureDevice();
    void Hold(bool held);

    Engine& engine_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    float volume_ = 1.0f;
    Device device_ = Device::Untried;
    long plays_ = 0;
    int pauseListener_ = 0;
    bool held_ = false;
};

}  // namespace engine
