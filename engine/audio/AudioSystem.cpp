#include "engine/audio/AudioSystem.h"

#include "engine/base/SmallFile.h"
#include "engine/content/AssetCache.h"
#include "engine/audio/WavDecoder.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr Uint16 kDeviceFrames = 512;  // about 12 ms at 44.1 kHz: short enough for a tap's click

/// Holds the device lock for a scope: the callback and the main thread never touch the mixer at once.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    pauseListener_ = engine_.app().AddPauseListener([this](bool paused) { Hold(paused); });
}

AudioSystem::~AudioSystem() {
    engine_.app().RemovePauseListener(pauseListener_);
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback, so clips go after it stops reading
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<AudioSystem*>(self);
    audio->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void AudioSystem::Hold(bool held) {
    held_ = held;
    if (device_) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

void AudioSystem::EnsureDevice() {
    if (triedDevice_) return;
    triedDevice_ = true;
    if (engine_.app().isHeadless()) return;
    std::string library;
    if (!SdlLibrary::Open(library)) {
        Log::Info("No audio device (" + library + "); the game runs silently.");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silently.");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Allowing a different rate keeps the device's own (no resampling inside SDL); the format
    // and channels stay ours and SDL converts them.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silently.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_.SetOutputRate(got.freq);
    mixer_.SetMasterGain(volume_);
    device_ = id;
    SDL_PauseAudioDevice(device_, held_ ? 1 : 0);
}

std::unique_ptr<AudioClip> AudioSystem::Decode(const std::string& path, std::string& problem) const {
    std::string file = engine_.Module<AssetCache>().FullPath(path);
    if (path.empty()) {
        problem = "no file named";
        return nullptr;
    }
    if (const SmallFile::Result there = SmallFile::Inspect(file); !there.ok()) {
        problem = there.error;  // "there is no such file", "it is a directory, not a file"...
        return nullptr;
    }
    // Our own reader, not SDL's: clips decode the same way headless, where SDL is never loaded.
    // Mono float at the file's own rate; the mixer resamples as it plays (that is the pitch).
    int rate = 0;
    std::vector<float> samples;
    if (!DecodeWavFile(file, rate, samples, problem)) return nullptr;
    return std::make_unique<AudioClip>(path, rate, std::move(samples));
}

const AudioClip* AudioSystem::Clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    EnsureDevice();
    std::string key(path);
    std::string problem;
    std::unique_ptr<AudioClip> clip = Decode(key, problem);
    if (!clip)
        Log::Error("Sound \"" + engine_.Module<AssetCache>().DisplayPath(key) + "\" could not be loaded (" + problem +
                   "); it stays silent. Sounds are WAV files under content/sounds.");
    const AudioClip* made = clip.get();
    clips_.emplace(std::move(key), std::move(clip));
    return made;
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float volumeScale, float pitch, std::string_view effect) {
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    pitch = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
    ++plays_;
    if (engine_.trace().wanted()) {
        // Four decimals: enough to tell semitones apart, short enough to read.
        nlohmann::json fields = {{"clip", clip.path()},
                                 {"volume", volumeScale},
                                 {"global", volume_},
                                 {"pitch", std::round(double(pitch) * 1e4) / 1e4}};
        if (!effect.empty()) fields["effect"] = effect;
        engine_.trace().Record("sound", clip.name(), fields);
    }
    if (!device_ || volume_ <= 0.0f || volumeScale <= 0.0f) return;
    DeviceLock lock(device_);
    mixer_.Play(clip, volumeScale, pitch);
}

int AudioSystem::soundingCount() const {
    if (!device_ || held_) return 0;
    DeviceLock lock(device_);
    return mixer_.activeVoices();
}

int AudioSystem::VoicesOf(const AudioClip& clip) const {
    if (!device_) return 0;
    DeviceLock lock(device_);
    return mixer_.VoicesOf(clip);
}

long AudioSystem::clampedSamples() const {
    DeviceLock lock(device_);
    return mixer_.clampedSamples();
}

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    DeviceLock lock(device_);
    mixer_.SetMasterGain(volume_);
}

}  // namespace engine
