// The keyed camera switcher: the key's camera becomes the only active one, in table order.

#include "CamerasFixture.h"

#include "cameras/CameraSwitchButton.h"
#include "cameras/Cameras.h"
#include "engine/ui/Button.h"
#include "engine/render/VirtualCamera.h"

namespace {

// Drives a key-to-camera table with scripted key presses and button taps, then reads which of
// three cameras are switched on. The member initialisers create the objects in the base fixture's
// engine, so they exist before a test body runs. A test calls Make to build the switcher, feeds
// input and compares the text from Active. Without Make, `switcher` stays null.
struct SwitcherTest : CoreFixture {
    engine::GameObject& a = Cam("Cam A");
    engine::GameObject& b = Cam("Cam B");
    engine::GameObject& c = Cam("Cam C");
    engine::GameObject& follow = engine::GameObject::Create("Follow");
    engine::GameObject& look = engine::GameObject::Create("Look");
    Cameras* switcher = nullptr;

    static engine::GameObject& Cam(const std::string& name) {
        engine::GameObject& o = engine::GameObject::Create(name);
        // The lens sits on a child, so switching acts on the parent while the shared targets have
        // to be found further down.
        engine::GameObject::Create("Lens", &o.transform()).AddComponent<engine::VirtualCamera>();
        return o;
    }
    /// Table in this order: 2 -> B, 1 -> A, 3 -> C, 4 -> A.
    void Make() {
        engine::GameObject& o = engine::GameObject::Create("Switcher");
        // Kept inactive until the table and both targets are filled, so the component does not
        // start half set up.
        o.SetActive(false);
        switcher = &o.AddComponent<Cameras>();
        switcher->cameras.Add(engine::Key::Digit2, &b);
        switcher->cameras.Add(engine::Key::Digit1, &a);
        switcher->cameras.Add(engine::Key::Digit3, &c);
        // A second row for the same object: a press of 1 must leave A on even though this later
        // row's key is not down.
        switcher->cameras.Add(engine::Key::Digit4, &a);
        switcher->followTarget = &follow.transform();
        switcher->lookAtTarget = &look.transform();
        o.SetActive(true);
    }
    std::string Active() const {
        std::string s;
        for (auto* o : {&a, &b, &c}) s += o->activeSelf() ? "1" : "0";
        return s;
    }
};

}  // namespace

TEST_F(SwitcherTest, TheKeysCameraBecomesTheOnlyActiveOneInTableOrder) {
    Make();
    EXPECT_EQ(Cameras::Instance(), switcher);
    // The leading number is the frame of the press. Frame 1 has none, so the first step sees the
    // authored state. In frame 5 the rows match in the order B, A, C, and C wins.
    Script("2 key 3\n3 key X\n4 key 1\n4 key 2\n5 key 2\n5 key 3\n5 key 1\n6 key 4\n7 key 4\n");
    struct Step {
        const char* what;
        std::string active;  // A, B, C
    } steps[] = {
        {"nothing before a press: as authored", "111"},
        {"3 -> C", "001"},
        {"a key outside the table does nothing", "001"},
        {"1 and 2 in one frame: 1 comes later in the table", "100"},
        {"2, 3, 1 in one frame: 3 is last in the table", "001"},
        {"4 -> A, also reachable from 1", "100"},
        {"pressing the live camera's key keeps it live", "100"},
    };
    for (const Step& s : steps) {
        Frames(1);
        EXPECT_EQ(Active(), s.active) << s.what;
    }
}

TEST_F(SwitcherTest, EveryActiveVirtualCameraGetsTheSharedTargetsBeforeTheFirstFrame) {
    // Fetched while C is still active, so the lookup does not depend on how inactive objects are
    // searched.
    engine::VirtualCamera* lensC = c.GetComponentInChildren<engine::VirtualCamera>();
    c.SetActive(false);  // inactive: skipped, keeps its own targets
    Make();
    Frames(1);
    for (auto* o : {&a, &b}) {
        auto* v = o->GetComponentInChildren<engine::VirtualCamera>();
        EXPECT_EQ(v->follow.Get(), &follow.transform()) << o->name;
        EXPECT_EQ(v->lookAt.Get(), &look.transform()) << o->name;
    }
    EXPECT_FALSE(lensC->follow);
    EXPECT_FALSE(lensC->lookAt);
}

TEST_F(SwitcherTest, AnEmptyTableDoesNothing) {
    engine::GameObject& o = engine::GameObject::Create("Empty");
    o.AddComponent<Cameras>();
    Script("2 key 1\n");
    Frames(2);
    EXPECT_EQ(Active(), "111");
}

TEST_F(SwitcherTest, OnScreenButtonsSwitchAsTheirKeysDo) {
    Make();
    Frames(1);
    struct Case {
        engine::Key key;
        std::string active;  // A, B, C
    } cases[] = {{engine::Key::Digit3, "001"}, {engine::Key::Digit2, "010"}, {engine::Key::Digit1, "100"},
                 {engine::Key::Digit4, "100"}};
    for (const Case& c : cases) {
        engine::GameObject& o = engine::GameObject::Create("Button");
        auto& button = o.AddComponent<engine::Button>();
        o.AddComponent<CameraSwitchButton>().key = c.key;
        // No frame runs before the check, so the click itself must do the switch.
        button.Click();  // a tap on it, as the UI routes one
        EXPECT_EQ(Active(), c.active) << engine::KeyName(c.key);
    }
    // Destroyed at once, so no switcher is left when the lone button is clicked.
    engine::DestroyImmediate(switcher->gameObject());
    engine::GameObject& lone = engine::GameObject::Create("Lone");
    auto& button = lone.AddComponent<engine::Button>();
    lone.AddComponent<CameraSwitchButton>().key = engine::Key::Digit2;
    button.Click();  // no switcher: nothing happens, nothing breaks
    // The state of the last case; a working Digit2 would have given "010".
    EXPECT_EQ(Active(), "100");
}
