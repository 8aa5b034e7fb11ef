// Audio: clips load (and are checked) without a device, every one-shot play reaches the trace
// with its volumes, the global volume clamps and mutes, and broken clips are named once.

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
        EXPECT_EQ(clip->chunk(), nullptr) << "no device headless";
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
    source.PlayOneShot(audio.Clip("sounds/pop.wav"), 2.0f);  // 2 x 0.5 clamps to 1

    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["name"], "coin");
    EXPECT_EQ(sounds[0]["clip"], "sounds/coin.wav");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.4f);
    EXPECT_FLOAT_EQ(sounds[0]["global"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(sounds[1]["global"].get<float>(), 0.0f);
    EXPECT_EQ(sounds[2]["name"], "pop");
    EXPECT_FLOAT_EQ(sounds[2]["volume"].get<float>(), 1.0f);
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
    ASSERT_NE(clip->chunk(), nullptr);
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
