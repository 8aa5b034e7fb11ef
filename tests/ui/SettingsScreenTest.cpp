// The settings screen: switches from and to the save record, the global volume in the same frame,
// the rate prompt opening the store page; and the store page link checked when content loads.

#include "ScreensFixture.h"

#include "core/BuildSettings.h"
#include "app/GameSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/ScreenSettings.h"

using namespace Vorrel;

namespace {

// Extends the fixture with a settings screen and the prompt screen it opens, wired by hand. A test
// calls Boot first, since the pointers are null until then; they point at components of scene
// objects, so they are stale once those screens are destroyed.
struct Settings : ScreensFixture {
    BuildSettings build;
    ScreenSettings* screen = nullptr;
    ScreenUI* notation = nullptr;
    engine::Toggle *sound = nullptr, *vibration = nullptr;
    engine::Button* rate = nullptr;
    std::vector<nlohmann::json> links;

    // Writes the wanted flags to the save record first, then builds and wires both screens, and
    // only then registers them and runs one frame, after which the switches must show the record
    // and not their laid-out state.
    void Boot(bool soundOn, bool vibrationOn) {
        // The braces take vibration first and sound second, the reverse of Boot's parameters; a
        // swap would still compile, as both are bool.
        SaveManager::saveContainer->settings = {vibrationOn, soundOn};
        build.storePageLink = "https://store.example/tunnix";
        screen = &Screen<ScreenSettings>("SettingsScreen");
        notation = &Screen<ScreenUI>("NotationScreen");
        sound = &Element("Sound", *screen->parentGO).AddComponent<engine::Toggle>();      // laid out "on"
        vibration = &Element("Vibration", *screen->parentGO).AddComponent<engine::Toggle>();
        // The rate button sits inside the prompt's screen, yet its click goes to a handler of the
        // settings screen.
        rate = &Element("Rate", *notation->parentGO).AddComponent<engine::Button>();
        screen->toggleSound = sound;
        screen->toggleVibration = vibration;
        screen->rateButton = rate;
        screen->buildSettings = &build;
        // Awake ran before the fields were set: bind as the layout would have.
        sound->onValueChanged.Add(screen, &ScreenSettings::EnableSound);
        vibration->onValueChanged.Add(screen, &ScreenSettings::EnableVibration);
        rate->onClick.Add(screen, &ScreenSettings::OpenRateTheGame);
        // The fixture's Record drops the "link" kind, so links are gathered here and each record
        // is still passed on to it. Every Boot wraps one more layer around the last: after two
        // Boots one opened link would be stored twice, so a test that counts links boots once.
        auto previous = e->trace().listener;
        e->trace().listener = [this, previous](const nlohmann::json& l) {
            if (l["kind"] == "link") links.push_back(l);
            previous(l);
        };
        Manager({screen, notation});
        Frames(1);
    }
    float Volume() { return e->Module<engine::AudioSystem>().volume(); }
    const SaveContainer::Settings& Saved() { return SaveManager::saveContainer->settings; }
};

}  // namespace

TEST_F(Settings, TheSwitchesStartFromTheSaveAndSoundSetsTheVolume) {
    struct Case {
        bool sound, vibration;
        float volume;
    } cases[] = {{false, true, 0.0f}, {true, false, 1.0f}, {false, false, 0.0f}};
    // The cases share one engine and expect the volume to go 0, 1, 0, so a value left over from
    // the case before fails the check.
    for (const Case& c : cases) {
        Boot(c.sound, c.vibration);
        EXPECT_EQ(sound->isOn(), c.sound);
        EXPECT_EQ(vibration->isOn(), c.vibration);
        EXPECT_EQ(Volume(), c.volume);
        EXPECT_EQ(Saved().isSoundsOn, c.sound) << "the handler wrote the same value back";
        EXPECT_EQ(Saved().isVibrationsOn, c.vibration);
        engine::DestroyImmediate(screen->gameObject());
        engine::DestroyImmediate(notation->gameObject());
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(Settings, SwitchingChangesTheRecordTheVolumeInTheSameFrameAndSaves) {
    Boot(false, true);
    SaveManager::lastTimeSaved = -100.0f;  // outside the throttle window: the unforced save writes
    sound->SetIsOn(true);
    EXPECT_TRUE(Saved().isSoundsOn);
    EXPECT_EQ(Volume(), 1.0f) << "in the same frame";
    // The file is read back with no frame in between, so the save has to be complete by the time
    // SetIsOn returns.
    SaveContainer onDisk;
    std::vector<std::string> w;
    std::string err;
    ASSERT_EQ(SaveContainer::Load(dir / "Save.s", onDisk, w, err), SaveContainer::ReadResult::Ok) << err;
    EXPECT_TRUE(onDisk.settings.isSoundsOn);

    vibration->SetIsOn(false);
    EXPECT_FALSE(Saved().isVibrationsOn);
    EXPECT_TRUE(Saved().isSoundsOn);
    EXPECT_EQ(Volume(), 1.0f) << "vibration changes only its flag";
}

TEST_F(Settings, TheRateControlOpensTheStorePageAndClosesThePrompt) {
    Boot(true, true);
    screen->DisplayPopupNotation(true);
    EXPECT_TRUE(notation->IsShown());
    rate->Click();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "https://store.example/tunnix");
    EXPECT_FALSE(notation->IsShown());
}

TEST(StorePageLink, OnlyWebLinksLoad) {
    struct Case {
        const char* link;
        bool loads;
    } cases[] = {
        {"https://store.example/app", true},
        {"http://store.example/app", true},
        {"", true},  // no link: the rate control reports it when pressed
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        // A folder and an engine for each case keep a cached asset or an earlier error from
        // reaching the next one.
        TempDir content;
        std::filesystem::create_directories(content.path / "settings");
        // The line breaks and spaces fix the place the error must name, 3:20: the link is on the
        // third line, where two spaces, the 15 characters of the quoted key, the colon and a space
        // put the value's opening quote in column 20.
        content.Write("settings/Build.json", std::string("{\n  \"type\": \"BuildSettings\",\n  \"storePageLink\": \"") +
                                                  c.link + "\"\n}\n");
        engine::Engine e;
        GameSetup::RegisterContentTypes(e.Module<engine::ContentRegistry>());
        auto& assets = e.Module<engine::AssetCache>();
        assets.SetRoot(content.path.string());
        engine::ContentErrors errors;
        std::string problem;
        const auto* asset = assets.Settings("settings/Build.json", errors, problem);
        EXPECT_EQ(asset != nullptr, c.loads) << c.link;
        if (c.loads) continue;
        ASSERT_EQ(errors.size(), 1u) << c.link;
        EXPECT_NE(errors.lines()[0].find("Build.json:3:20: BuildSettings field \"storePageLink\": \"" + std::string(c.link) +
                                         "\" is not a web link"),
                  std::string::npos)
            << errors.lines()[0];
    }
}
