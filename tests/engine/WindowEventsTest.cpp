// The desktop's events as the game meets them, pushed into SDL's event queue headless: focus
// and minimising pause and resume the application (no frames, held sound, listeners, trace),
// pointers map through the letterbox, a touch the platform takes away ends as a cancel, and
// F11 / Alt+Enter ask for full screen.

#include "Probe.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/GameObject.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct WindowEventsFixture : ::testing::Test {
    ProbeLog log;  // outlives the engine: probes record their OnDestroy into it
    Engine e;
    Letterbox letterbox{540, 960};
    WindowEvents events{e.app(), letterbox};
    std::vector<nlohmann::json> appTrace;

    WindowEventsFixture() {
        std::string error;
        EXPECT_TRUE(SdlLibrary::Open(error)) << error;  // the engine's calls go through the loader
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        e.trace().listener = [this](const nlohmann::json& r) {
            if (r["kind"] == "app") appTrace.push_back(r);
        };
    }
    ~WindowEventsFixture() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    void PushWindow(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        SDL_PushEvent(&ev);
    }
    /// A left-button press, release or drag at window point (x, y), origin top-left.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        SDL_PushEvent(&ev);
    }
    /// A touch screen's finger (`device`, `id`) at (x, y), 0..1 of the window from the top left.
    void PushFinger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = device;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        SDL_PushEvent(&ev);
    }
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = key;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    }
    /// One frame's worth of input, as the platform delivers it inside Engine::Step.
    void Frame() {
        e.input().BeginFrame();
        events.Drain(e.input());
    }
    std::vector<std::string> Touches() {
        std::vector<std::string> out;
        for (const Touch& t : e.input().touches())
            out.push_back(std::to_string(t.fingerId) + " " + TouchPhaseName(t.phase) + " " +
                          std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)));
        return out;
    }
};

}  // namespace

TEST_F(WindowEventsFixture, LosingTheFocusPausesTheGameAndGettingItBackResumes) {
    GameObject& o = GameObject::Create("O");
    AddProbe(o, log, "P");
    AudioSystem& audio = e.Module<AudioSystem>();
    std::vector<bool> heard;
    const int listener = e.app().AddPauseListener([&](bool paused) { heard.push_back(paused); });
    e.StepHeadless();
    log.Take();

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(e.app().isPaused());
    EXPECT_TRUE(audio.held());
    const long frames = e.time().frameCount();
    const double time = e.time().timeAsDouble();
    for (int i = 0; i < 5; ++i) e.StepHeadless();
    EXPECT_EQ(e.time().frameCount(), frames) << "a paused game runs no frames";
    EXPECT_EQ(e.time().timeAsDouble(), time);
    EXPECT_TRUE(log.Take().empty()) << "no component is called while paused";

    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(e.app().isPaused());
    EXPECT_FALSE(audio.held());
    e.StepHeadless();
    EXPECT_EQ(e.time().frameCount(), frames + 1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"P.Update", "P.LateUpdate"}));

    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    ASSERT_EQ(appTrace.size(), 2u);
    EXPECT_EQ(appTrace[0]["name"], "pause");
    EXPECT_EQ(appTrace[0]["reason"], "focus");
    EXPECT_EQ(appTrace[1]["name"], "resume");
    e.app().RemovePauseListener(listener);
}

TEST_F(WindowEventsFixture, MinimisedStaysPausedUntilRestoredAndFocused) {
    struct Step {
        Uint8 event;
        bool paused;  // after it
    } steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true},   // focused, still minimised
        {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},  // a repeat changes nothing
        {SDL_WINDOWEVENT_RESIZED, false},
    };
    for (const Step& s : steps) {
        PushWindow(s.event);
        Frame();
        EXPECT_EQ(e.app().isPaused(), s.paused) << "after window event " << int(s.event);
    }
    ASSERT_EQ(appTrace.size(), 2u) << "one pause, one resume";
    EXPECT_EQ(appTrace[0]["reason"], "minimised");
}

TEST_F(WindowEventsFixture, PointersMapThroughTheLetterboxAndABarPressDoesNothing) {
    letterbox.Fit(1920, 1080);  // picture at x 656..1264
    events.SetScale(960, 540, 1920, 1080);  // a high-density display: 2 pixels a point
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 270);  // on the left bar
    PushMouse(SDL_MOUSEMOTION, 60, 270);
    PushMouse(SDL_MOUSEBUTTONUP, 60, 270);
    Frame();
    EXPECT_TRUE(Touches().empty()) << "a click on a bar reaches nobody";

    PushMouse(SDL_MOUSEBUTTONDOWN, 480, 0);  // top centre of the picture
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"0 began 305,1079"}));
    PushMouse(SDL_MOUSEMOTION, 10, 400);  // dragged far onto the left bar
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"0 moved 0,279"})) << "it runs along the picture's edge";
    PushMouse(SDL_MOUSEBUTTONUP, 10, 400);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"0 ended 0,279"}));
}

TEST_F(WindowEventsFixture, FingersAreNumberedFromOneWhileDownAndTheMouseStaysFingerZero) {
    std::vector<std::string> sent;
    events.onEvent = [&](const InputEvent& ev) { sent.push_back(std::to_string(int(ev.verb)) + ":" + std::to_string(ev.finger)); };
    // Device ids as platforms hand them out: huge, negative, a second screen with the same id.
    PushFinger(SDL_FINGERDOWN, 7, 4000000001LL, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 7, -3, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 8, 4000000001LL, 0.75f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 720);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"1 began 135,480", "2 began 270,480", "3 began 405,720", "0 began 270,239"}));

    PushFinger(SDL_FINGERMOTION, 7, -3, 0.5f, 0.25f);  // only the second finger moves
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"1 stationary 135,480", "2 moved 270,720", "3 stationary 405,720",
                                                   "0 stationary 270,239"}));

    // The first finger lifts and a new one lands in the same frame: the free number 1 is its,
    // and it begins only after the end of the first was seen.
    PushFinger(SDL_FINGERUP, 7, 4000000001LL, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 7, 99, 0.1f, 0.9f);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"1 ended 135,480", "2 stationary 270,720", "3 stationary 405,720",
                                                   "0 stationary 270,239"}));
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"2 stationary 270,720", "3 stationary 405,720", "0 stationary 270,239",
                                                   "1 began 54,96"}));

    // What SDL makes up from touches (a mouse) and from the mouse (a touch) is not a second pointer.
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&fake);
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 7, 1234, 0.5f, 0.5f);  // a finger never seen down
    Frame();
    EXPECT_EQ(e.input().touchCount(), 4);
    EXPECT_EQ(sent, (std::vector<std::string>{"0:1", "0:2", "0:3", "0:0", "1:2", "2:1", "0:1"}))
        << "the listener hears every event passed on, and only those";
}

TEST_F(WindowEventsFixture, ATouchHeldWhenTheGamePausesIsCancelled) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    ASSERT_EQ(Touches().size(), 1u);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 100);  // released over another window: never seen
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"0 cancelled 100,859"})) << "cancelled where it was, this frame";
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushMouse(SDL_MOUSEBUTTONDOWN, 200, 200);  // the click that brings the window back
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"0 began 200,759"})) << "a new touch, not the old one";
}

TEST_F(WindowEventsFixture, AFingerUpThePlatformCallsCancelledReachesTheGameAsACancel) {
    std::vector<long long> cancels{42}, asked;  // the platform's notes, taken once each
    events.touchCancelled = [&](long long id) {
        asked.push_back(id);
        return std::erase(cancels, id) > 0;
    };
    std::vector<std::string> sent;
    events.onEvent = [&](const InputEvent& ev) { sent.push_back(std::to_string(int(ev.verb)) + ":" + std::to_string(ev.finger)); };
    PushFinger(SDL_FINGERDOWN, 1, 42, 0.5f, 0.5f);
    Frame();
    PushFinger(SDL_FINGERMOTION, 1, 42, 0.5f, 0.25f);
    Frame();
    PushFinger(SDL_FINGERUP, 1, 42, 0.5f, 0.25f);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"1 cancelled 270,720"}));
    EXPECT_EQ(sent, (std::vector<std::string>{"0:1", "1:1", "3:1"})) << "a cancel, and no end";

    // The cancel freed number 1, and the same id on a later touch ends it normally.
    PushFinger(SDL_FINGERDOWN, 1, 42, 0.25f, 0.5f);
    Frame();
    PushFinger(SDL_FINGERUP, 1, 42, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<std::string>{"1 ended 135,480"}));

    // A cancel that comes while paused is taken all the same, so it cannot end a later touch.
    cancels = {7};
    PushFinger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.5f);
    Frame();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushFinger(SDL_FINGERUP, 1, 7, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);  // the mouse's echo: no touch of a screen
    Frame();
    EXPECT_TRUE(cancels.empty());
    EXPECT_EQ(asked, (std::vector<long long>{42, 42, 7}));
}

TEST_F(WindowEventsFixture, F11AndAltEnterAskForFullScreenAndTheGameNeverSeesThem) {
    PushKey(SDLK_F11);
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_F10);
    Frame();
    EXPECT_TRUE(events.TakeFullscreenToggle());
    EXPECT_TRUE(events.TakeFullscreenToggle());
    EXPECT_FALSE(events.TakeFullscreenToggle());
    EXPECT_TRUE(e.input().GetKeyDown(Key::Enter)) << "Enter alone is the game's";
    EXPECT_TRUE(e.input().GetKeyDown(Key::F10));
    EXPECT_FALSE(e.input().GetKeyDown(Key::F11));
}
