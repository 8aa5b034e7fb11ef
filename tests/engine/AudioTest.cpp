// Audio: clips load (and are checked) without a device, every one-shot play reaches the trace
// with its volumes and pitch, the global volume clamps and mutes, and broken clips are named
// once. The mixer: voice caps (the oldest stopped), pitch as resampling, clamping counted, and
// no allocation when a sound starts.

#include "AllocationCounter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct AudioFixture : ::testing::Test {
    Engine e;
    AudioSystem& audio = e.Module<AudioSystem>();
    std::vector<nlohmann::json> sounds;
    std::vector<std::string> errors;

    AudioFixture() {
        e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        e.log().echoProblems = false;
        e.trace().listener = [this](const nlohmann::json& r) {
            if (r["kind"] == "sound") sounds.push_back(r);
        };
        e.log().AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
};

}  // namespace

TEST_F(AudioFixture, EveryShippedClipLoadsHeadlessAndIsSmall) {
    ASSERT_TRUE(e.app().isHeadless());
    for (const char* name : {"pop", "click", "coin", "win", "lose", "swipe"}) {
        const AudioClip* clip = audio.Clip(std::string("sounds/") + name + ".wav");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 1.2f) << name;
        EXPECT_EQ(clip->rate(), 22050) << name;
        EXPECT_NEAR(clip->peak(), 0.85f, 0.01f) << name << ": the clips share one peak level";
    }
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioFixture, PlaysAreTracedWithSourceAndGlobalVolumes) {
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>();
    source.volume = 0.5f;
    source.PlayOneShot("sounds/coin.wav", 0.8f);
    audio.SetVolume(0.0f);  // muted: still traced, so headless runs show what would sound
    source.PlayOneShot("sounds/coin.wav");
    audio.SetVolume(3.0f);
    EXPECT_EQ(audio.volume(), 1.0f);
    source.PlayOneShot(audio.Clip("sounds/pop.wav"), 2.0f, 1.5f, "Pop");  // 2 x 0.5 clamps to 1

    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["name"], "coin");
    EXPECT_EQ(sounds[0]["clip"], "sounds/coin.wav");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.4f);
    EXPECT_FLOAT_EQ(sounds[0]["global"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(sounds[1]["global"].get<float>(), 0.0f);
    EXPECT_EQ(sounds[2]["name"], "pop");
    EXPECT_FLOAT_EQ(sounds[2]["volume"].get<float>(), 1.0f);
    EXPECT_EQ(sounds[2]["effect"], "Pop");
    EXPECT_DOUBLE_EQ(sounds[2]["pitch"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(sounds[0]["pitch"].get<double>(), 1.0);
    EXPECT_FALSE(sounds[0].contains("effect")) << "a play for no effect names none";
    EXPECT_EQ(audio.playCount(), 3);
}

TEST_F(AudioFixture, SilentSourcesAndBrokenClipsPlayNothing) {
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>();
    source.PlayOneShot("sounds/missing.wav");
    source.PlayOneShot("sounds/missing.wav");  // logged once only
    source.PlayOneShot(nullptr);
    source.SetEnabled(false);
    source.PlayOneShot("sounds/pop.wav");
    source.SetEnabled(true);
    go.SetActive(false);
    source.PlayOneShot("sounds/pop.wav");
    EXPECT_TRUE(sounds.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("content/sounds/missing.wav"), std::string::npos);

    // A file that is not a WAV is refused by name, like a missing one.
    std::string dir = ::testing::TempDir();
    std::ofstream(dir + "/junk.wav") << "not a sound";
    e.Module<AssetCache>().SetRoot(dir);
    EXPECT_EQ(audio.Clip("junk.wav"), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("junk.wav"), std::string::npos);
}

TEST_F(AudioFixture, WithADeviceClipsHoldSamplesAndPlaysSound) {
    // SDL's dummy driver stands in for a sound card, so the mixer path runs on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    e.app().SetHeadless(false);
    const AudioClip* clip = audio.Clip("sounds/win.wav");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(audio.hasDevice()) << "the dummy audio driver did not open";
    EXPECT_NEAR(clip->length(), 0.9f, 0.02f);
    audio.PlayOneShot(*clip, 0.5f);
    audio.PlayOneShot(*clip, 0.5f);  // overlaps the first
    EXPECT_EQ(audio.soundingCount(), 2);
    e.app().SetPaused(true, "focus");  // held where they are, not stopped
    EXPECT_TRUE(audio.held());
    EXPECT_EQ(audio.soundingCount(), 0);
    e.app().SetPaused(false, "focus");
    EXPECT_FALSE(audio.held());
    EXPECT_EQ(audio.soundingCount(), 2);
    audio.SetVolume(0.0f);
    audio.PlayOneShot(*clip);  // muted: traced, not mixed
    EXPECT_EQ(audio.soundingCount(), 2);
    EXPECT_EQ(sounds.size(), 3u);
    unsetenv("SDL_AUDIODRIVER");
}

namespace {

/// A clip of `length` samples at `rate` whose sample i is `i * slope` (a ramp shows where a voice reads).
AudioClip Ramp(int length, int rate = 44100, float slope = 0.001f) {
    std::vector<float> samples(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) samples[size_t(i)] = float(i) * slope;
    return AudioClip("test/ramp.wav", rate, std::move(samples));
}

/// Mixes `frames` and returns the left channel of the last frame.
float MixLast(AudioMixer& mixer, int frames) {
    std::vector<float> out(size_t(2 * frames));
    mixer.Mix(out.data(), frames);
    return out[size_t(2 * frames - 2)];
}

}  // namespace

TEST(AudioMixer, AClipAtItsCapStopsItsOldestVoice) {
    AudioMixer mixer;
    AudioClip ramp = Ramp(1000);
    mixer.Play(ramp, 0.1f);
    MixLast(mixer, 100);  // the first voice is 100 samples in
    for (int i = 0; i < AudioMixer::kVoicesPerClip - 1; ++i) mixer.Play(ramp, 0.1f);
    // Next frame: the first voice reads 0.1, the three new ones 0.
    EXPECT_NEAR(MixLast(mixer, 1), 0.1f * 0.100f, 1e-6f);
    mixer.Play(ramp, 0.1f);  // the fifth: the oldest (the first) stops
    EXPECT_EQ(mixer.VoicesOf(ramp), AudioMixer::kVoicesPerClip);
    EXPECT_NEAR(MixLast(mixer, 1), 0.1f * 3 * 0.001f, 1e-6f) << "the oldest voice still sounds";

    // Twenty plays in one frame hold the cap; other clips keep their voices.
    AudioClip other = Ramp(1000);
    mixer.Play(other, 0.1f);
    for (int i = 0; i < 20; ++i) mixer.Play(ramp, 0.05f);
    EXPECT_EQ(mixer.VoicesOf(ramp), AudioMixer::kVoicesPerClip);
    EXPECT_EQ(mixer.VoicesOf(other), 1);
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kVoicesPerClip + 1);
}

TEST(AudioMixer, AFullTableGivesTheOldestVoiceToANewClip) {
    AudioMixer mixer;
    mixer.SetVoicesPerClip(AudioMixer::kVoices);
    AudioClip ramp = Ramp(1000), other = Ramp(1000);
    for (int i = 0; i < AudioMixer::kVoices; ++i) mixer.Play(ramp, 0.01f);
    mixer.Play(other, 0.01f);
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kVoices);
    EXPECT_EQ(mixer.VoicesOf(ramp), AudioMixer::kVoices - 1);
    EXPECT_EQ(mixer.VoicesOf(other), 1);
}

TEST(AudioMixer, PitchResamplesAndVoicesEndWithTheirClip) {
    // A 22.05 kHz clip into a 44.1 kHz mix: at pitch 1 each sample lasts two frames, at pitch 2
    // one frame, at pitch 0.5 four frames. Sample k is read at frame k / step.
    struct Case {
        float pitch;
        int framesToEnd;  // frames a 100-sample clip sounds
    } cases[] = {{1.0f, 200}, {2.0f, 100}, {0.5f, 400}, {8.0f, 50} /* clamped to 4 */};
    for (const Case& c : cases) {
        AudioMixer mixer(44100);
        AudioClip ramp = Ramp(100, 22050);
        mixer.Play(ramp, 1.0f, c.pitch);
        MixLast(mixer, c.framesToEnd - 1);
        EXPECT_EQ(mixer.activeVoices(), 1) << c.pitch;
        MixLast(mixer, 2);
        EXPECT_EQ(mixer.activeVoices(), 0) << c.pitch;
    }
    // Halfway between samples the value is interpolated: pitch 1 reads sample 0.5 at frame 1.
    AudioMixer mixer(44100);
    AudioClip ramp = Ramp(100, 22050);
    mixer.Play(ramp, 1.0f);
    EXPECT_NEAR(MixLast(mixer, 2), 0.0005f, 1e-6f);
}

TEST(AudioMixer, MasterGainScalesAndClampingIsCounted) {
    AudioMixer mixer;
    AudioClip loud("test/loud.wav", 44100, std::vector<float>(64, 0.9f));
    mixer.Play(loud, 1.0f);
    EXPECT_FLOAT_EQ(MixLast(mixer, 4), 0.9f);
    EXPECT_EQ(mixer.clampedSamples(), 0);
    mixer.Play(loud, 1.0f);  // two voices sum to 1.8: clamped, and counted (both channels)
    EXPECT_FLOAT_EQ(MixLast(mixer, 1), 1.0f);
    EXPECT_EQ(mixer.clampedSamples(), 2);
    mixer.SetMasterGain(0.5f);
    EXPECT_FLOAT_EQ(MixLast(mixer, 1), 0.9f);
    mixer.StopAll();
    EXPECT_FLOAT_EQ(MixLast(mixer, 1), 0.0f);
}

TEST(AudioMixer, StartingASoundAllocatesNothing) {
    AudioMixer mixer;
    AudioClip ramp = Ramp(1000);
    std::vector<float> out(2 * 735);
    AllocationCounter counter;
    for (int i = 0; i < 40; ++i) mixer.Play(ramp, 0.1f, 1.0f + 0.01f * float(i));
    mixer.Mix(out.data(), 735);
    EXPECT_EQ(counter.Stop(), 0u);
}

TEST_F(AudioFixture, APlayOfACachedClipAllocatesNothingWithTheTraceOff) {
    e.trace().listener = nullptr;
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>();
    source.PlayOneShot("sounds/pop.wav");  // first request decodes the clip
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i) source.PlayOneShot("sounds/pop.wav", 0.5f, 1.2f, "Pop");
    EXPECT_EQ(counter.Stop(), 0u);
    EXPECT_EQ(audio.playCount(), 11);
}
