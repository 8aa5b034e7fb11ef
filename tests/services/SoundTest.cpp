// Named sound effects: exact names, every match plays in list order, the sound switch read on
// every request, the first live manager winning, pitches drawn in the entry's range, every
// control used playing "Button", and the shipped effects staying clear of clipping in a burst.

#include "ServicesFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <map>
#include "services/SoundManager.h"
#include "services/SoundSettings.h"

using namespace Vorrel;

namespace {

// Two entries share a name but differ in clip and volume, so a test can tell which of them played
// and in what order. The static Instance is cleared at the end so the next test starts without a
// manager.
struct SoundTest : ServicesFixture {
    SoundSettings sounds;
    SoundTest() {
        e->Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        sounds.Li_SoundEffects = {
            {"Button", {"sounds/click.wav"}, 0.8f},
            {"Coin", {"sounds/coin.wav"}, 1.0f},
            {"Button", {"sounds/pop.wav"}, 0.5f},
        };
    }
    ~SoundTest() override { SoundManager::Instance = nullptr; }
    // The manager registers itself as it is added, so requests work without stepping a frame
    // first; the settings are filled in afterwards.
    SoundManager& Manager(const char* name = "Sounds") {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.AddComponent<engine::AudioSource>();
        auto& m = o.AddComponent<SoundManager>();
        m.soundSettings = &sounds;
        return m;
    }
    /// "clip@volume" for each sound played so far.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == "sound") {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s@%g", l["name"].get<std::string>().c_str(), l["volume"].get<double>());
                out.push_back(buf);
            }
        return out;
    }
};

}  // namespace

TEST_F(SoundTest, EveryEntryOfTheExactNamePlaysInListOrder) {
    SoundManager& m = Manager();
    struct Case {
        const char* request;
        std::vector<std::string> played;
    } cases[] = {
        {"Button", {"click@0.8", "pop@0.5"}},  // two entries share the name: both play
        {"Coin", {"coin@1"}},
        {"button", {}},  // case matters
        {"Missing", {}},
    };
    for (const Case& c : cases) {
        // Played reads the whole trace, so sounds of the previous case would otherwise be counted
        // again.
        trace.clear();
        SoundManager::PlaySoundEffect(c.request);
        EXPECT_EQ(Played(), c.played) << c.request;
    }
    trace.clear();
    m.PlaySoundUIButton();
    EXPECT_EQ(Played(), (std::vector<std::string>{"click@0.8", "pop@0.5"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(SoundTest, TheSwitchIsReadOnEveryRequest) {
    Manager();
    // The same manager serves both requests, so a switch value remembered from an earlier moment
    // would fail one of the two checks.
    settings().isSoundsOn = false;
    SoundManager::PlaySoundEffect("Coin");
    EXPECT_TRUE(Played().empty());
    settings().isSoundsOn = true;
    SoundManager::PlaySoundEffect("Coin");
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin@1"}));
    SaveManager::saveContainer.reset();  // before the record is loaded: silent, no crash
    SoundManager::PlaySoundEffect("Coin");
    // Still the one sound from before: the request without a record added nothing.
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(SoundTest, TheFirstLiveManagerWinsAndAGoneOneCountsAsAbsent) {
    SoundManager& first = Manager("First");
    SoundManager& second = Manager("Second");
    // Held separately because the second component is gone after the frame below, and reaching the
    // object through it would then be invalid.
    engine::GameObject& secondObject = second.gameObject();
    Frames(1);
    EXPECT_EQ(SoundManager::Instance.Get(), &first);
    EXPECT_EQ(secondObject.GetComponent<SoundManager>(), nullptr) << "the copy removed its component";
    EXPECT_NE(secondObject.GetComponent<engine::AudioSource>(), nullptr) << "but not its object";
    SoundManager::PlaySoundEffect("Coin");
    EXPECT_EQ(Played().size(), 1u);

    engine::DestroyImmediate(first.gameObject());
    SoundManager::PlaySoundEffect("Coin");  // no live manager: nothing, no crash
    EXPECT_EQ(Played().size(), 1u);
    // Once the first manager is destroyed its place is free, and a new one takes it without
    // waiting for a frame.
    SoundManager& third = Manager("Third");
    EXPECT_EQ(SoundManager::Instance.Get(), &third);
}

TEST_F(SoundTest, PitchesAreDrawnInTheRangeAndScaledByTheRequest) {
    sounds.Li_SoundEffects = {{"Pop", {"sounds/pop.wav"}, 0.5f, true, 0.9f, 1.1f}, {"Coin", {"sounds/coin.wav"}, 1.0f}};
    Manager();
    for (int i = 0; i < 50; ++i) SoundManager::PlaySoundEffect("Pop");
    SoundManager::PlaySoundEffect("Coin", SoundManager::SemitonesUp(7));
    SoundManager::PlaySoundEffect("Coin", SoundManager::SemitonesUp(30));  // held at an octave
    std::vector<double> pops, coins;
    for (const auto& l : trace) {
        if (l["kind"] != "sound") continue;
        (l["effect"] == "Pop" ? pops : coins).push_back(l["pitch"].get<double>());
    }
    ASSERT_EQ(pops.size(), 50u);
    double low = 2, high = 0;
    for (double p : pops) low = std::min(low, p), high = std::max(high, p);
    EXPECT_GE(low, 0.9);
    EXPECT_LE(high, 1.1);
    EXPECT_GT(high - low, 0.1) << "the draws spread over the range";
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_NEAR(coins[0], std::exp2(7.0 / 12.0), 1e-4) << "a fixed-pitch entry takes the request's scale";
    EXPECT_NEAR(coins[1], 2.0, 1e-4);
}

TEST_F(SoundTest, EveryControlUsedPlaysButtonOnce) {
    sounds.Li_SoundEffects = {{"Button", {"sounds/click.wav"}, 0.5f}};
    Manager();
    engine::GameObject& ui = engine::GameObject::Create("Controls");
    auto& button = ui.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    button.Click();
    button.interactable = false;
    button.Click();  // refused: no click, no sound
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Names("sound"), (std::vector<std::string>{"click"}));
    settings().isSoundsOn = false;
    button.interactable = true;
    button.Click();
    EXPECT_EQ(Names("sound").size(), 1u) << "the switch holds for controls too";
}

TEST_F(SoundTest, TheShippedEffectsStayClearOfClippingInABurst) {
    // The busiest moments the game makes: ten pops of one slide rising a semitone each, with the
    // swipe, the wall and the gate; and the claim, with every coin arriving over the count.
    // Mixed through the real mixer at the shipped volumes, no sample needs clamping.
    e->Module<engine::ContentRegistry>().AddSettings<SoundSettings>();
    const auto* shipped = e->Module<engine::AssetCache>().Get<SoundSettings>("settings/SoundSettings.json");
    ASSERT_NE(shipped, nullptr);
    std::map<std::string, const SoundManager::SoundEffect*> byName;
    for (const auto& effect : shipped->Li_SoundEffects) byName[effect.s_SoundEffectName] = &effect;
    for (const char* name : {"Button", "Swipe", "Pop", "Wall", "Gate", "Section", "Win", "Lose", "CoinTick", "Coin", "Fill"})
        EXPECT_EQ(byName.count(name), 1u) << name;
    auto& audio = e->Module<engine::AudioSystem>();
    auto play = [&](engine::AudioMixer& mixer, const char* name, float pitch) {
        const SoundManager::SoundEffect& effect = *byName.at(name);
        const engine::AudioClip* clip = audio.Clip(effect.Audio_Clip.path);
        ASSERT_NE(clip, nullptr) << name;
        mixer.Play(*clip, effect.volume, pitch * (effect.hasVariablePitch ? effect.pitchMax : 1.0f));
    };
    std::vector<float> out(2 * 735);
    struct Start {
        const char* effect;
        int frame;  // the 1/60 s frame it starts in
    };
    struct Burst {
        const char* what;
        std::vector<Start> starts;
    } bursts[] = {
        // Ten pops in one frame (a fast slide over a dense row), rising, with the swipe, the
        // wall it stops at, the gate it opens and the next section entered.
        {"a slide", {{"Swipe", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0},
                     {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Wall", 0}, {"Gate", 0}, {"Section", 0}}},
        // The claim: the button, the count ticking every third frame, a coin arriving every frame.
        {"the claim", {{"Button", 0}, {"CoinTick", 0}, {"Coin", 1}, {"Coin", 2}, {"CoinTick", 3}, {"Coin", 3}, {"Coin", 4},
                       {"Coin", 5}, {"CoinTick", 6}, {"Coin", 6}, {"Coin", 7}, {"Coin", 8}, {"CoinTick", 9}}},
        // A flood: the fill and its waves of pops, while the level ends.
        {"a flood", {{"Fill", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0}, {"Pop", 0},
                     {"Pop", 0}, {"Win", 0}}},
    };
    for (const Burst& burst : bursts) {
        engine::AudioMixer mixer(44100);
        int pops = 0;
        for (int frame = 0; frame < 60; ++frame) {
            for (const Start& start : burst.starts)
                if (start.frame == frame)
                    play(mixer, start.effect, std::string(start.effect) == "Pop" ? SoundManager::SemitonesUp(pops++) : 1.0f);
            mixer.Mix(out.data(), 735);
        }
        EXPECT_EQ(mixer.clampedSamples(), 0) << burst.what;
    }
}
