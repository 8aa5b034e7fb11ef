/*
 * Loads WAV clips on first request, caches them by path and plays them on mixer channels. The
 * device is opened by the first uncached lookup, not at construction; without one, clips are still
 * read for their length, and plays are counted and traced but make no sound. Calls that touch the
 * mixer are therefore guarded by the device state.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    pauseListener_ = engine_.app().AddPauseListener([this](bool paused) { Hold(paused); });
}

AudioSystem::~AudioSystem() {
    engine_.app().RemovePauseListener(pauseListener_);
    if (device_ != Device::Open) return;
    // Channels stop first, because a playing one still reads its chunk's samples.
    Mix_HaltChannel(-1);
    clips_.clear();  // chunks go back while the mixer still runs
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Hold(bool held) {
    held_ = held;
    if (device_ != Device::Open) return;
    if (held) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void AudioSystem::EnsureDevice() {
    if (device_ != Device::Untried) return;
    // Set before the attempts so that a headless run or a failure is final and is not tried again
    // on every lookup.
    device_ = Device::None;
    if (engine_.app().isHeadless()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio device (") + SDL_GetError() + "); the game runs silently.");
        return;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("No audio device (") + Mix_GetError() + "); the game runs silently.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // A volume set before the device existed was only stored, so it is applied now.
    Mix_MasterVolume(int(volume_ * MIX_MAX_VOLUME));
    device_ = Device::Open;
}

const AudioClip* AudioSystem::Clip(std::string_view path) {
    std::string key(path);
    // A null entry is a hit too: a failed file is neither retried nor logged again.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    EnsureDevice();
    std::string file = engine_.Module<AssetCache>().FullPath(key);
    std::unique_ptr<AudioClip> clip;
    std::string problem;
    if (key.empty()) {
        problem = "no file named";
    } else if (!std::filesystem::is_regular_file(file)) {
        problem = "no such file";
    } else if (device_ == Device::Open) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) problem = Mix_GetError();
        else {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            // Loading converted the samples to the device format, so the device's spec gives the
            // length: 16-bit stereo at 44100 Hz is 176400 bytes a second, and 88200 bytes last 0.5
            // s.
            int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
            float seconds = frameBytes > 0 && freq > 0 ? float(chunk->alen) / float(frameBytes * freq) : 0.0f;
            clip = std::make_unique<AudioClip>(key, seconds, chunk);
        }
    } else {
        // No device: check the file the same way (WAV header and data), keep no samples.
        SDL_AudioSpec wav;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(file.c_str(), &wav, &data, &bytes)) {
            problem = SDL_GetError();
        } else {
            int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
            float seconds = frameBytes > 0 && wav.freq > 0 ? float(bytes) / float(frameBytes * wav.freq) : 0.0f;
            SDL_FreeWAV(data);
            clip = std::make_unique<AudioClip>(key, seconds, nullptr);
        }
    }
    if (!clip)
        Log::Error("Sound \"content/" + key + "\" could not be loaded (" + problem +
                   "); it stays silent. Sounds are WAV files under content/sounds.");
    const AudioClip* made = clip.get();
    clips_.emplace(std::move(key), std::move(clip));
    return made;
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float volumeScale) {
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    ++plays_;
    // Recorded before the audibility checks, so headless runs and muted games still leave a trace.
    engine_.trace().Record("sound", clip.name(), {{"clip", clip.path()}, {"volume", volumeScale}, {"global", volume_}});
    if (device_ != Device::Open || !clip.chunk() || volume_ <= 0.0f || volumeScale <= 0.0f) return;
    // Takes the first free channel; with all 32 busy it returns -1 and the sound is dropped.
    int channel = Mix_PlayChannel(-1, clip.chunk(), 0);
    // A channel keeps its volume between plays, so each play sets it.
    if (channel >= 0) Mix_Volume(channel, int(volumeScale * MIX_MAX_VOLUME + 0.5f));
}

// Mix_Playing also counts paused channels, so they are subtracted.
int AudioSystem::soundingCount() const { return device_ == Device::Open ? Mix_Playing(-1) - Mix_Paused(-1) : 0; }

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_ == Device::Open) Mix_MasterVolume(int(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace engine
