// Named sound effects: exact names, every match plays in list order, the sound switch read on
// every request, and the first live manager winning.

#include "ServicesFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetCache.h"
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
