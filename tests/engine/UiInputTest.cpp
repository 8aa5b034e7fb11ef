// UI input: which control a touch presses (top-most graphic, children, canvases by sort order,
// group blocking), click rules, pressed visuals, toggles and their notifications, joysticks,
// and that the game still sees every touch.

#include "UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

struct Clicks {
    std::vector<std::string> names;
    void Watch(Button& b) {
        std::string name = b.gameObject().name;
        b.onClick.Add([this, name] { names.push_back(name); });
    }
};

}  // namespace

TEST_F(UiWorld, TouchesPressTheTopMostControlUnderTheFinger) {
    Button& a = ButtonAt("A", {400, 1000}, {300, 300});
    Button& b = ButtonAt("B", {600, 1000}, {300, 300});  // later sibling: on top of A where they overlap
    Button& parent = ButtonAt("Parent", {540, 400}, {400, 200});
    Box("Icon", {0, 0}, {100, 100}, &parent.gameObject()).gameObject().AddComponent<Image>();  // a child image
    // A canvas made first but sorted in front takes precedence over the main canvas.
    GameObject& overlay = GameObject::Create("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 10;
    Button& top = ButtonAt("Top", {540, 1700}, {200, 200}, &overlay);
    ButtonAt("Under", {540, 1700}, {200, 200});  // main canvas, drawn under Top

    struct Case {
        glm::vec2 at;
        Selectable* expected;
    } cases[] = {
        {{300, 1000}, &a},       // only A
        {{500, 1000}, &b},       // both: B is on top
        {{700, 1000}, &b},       // only B
        {{250, 1150}, &a},       // A's top-left corner, edges count
        {{540, 400}, &parent},   // on the child image: its control is the parent button
        {{540, 1700}, &top},     // the front canvas
        {{50, 50}, nullptr},     // nothing there
    };
    for (const Case& c : cases) EXPECT_EQ(ui().HitControl(c.at), c.expected) << c.at.x << ", " << c.at.y;

    Clicks clicks;
    for (Button* btn : {&a, &b, &parent, &top}) clicks.Watch(*btn);
    Tap({500, 1000});
    Tap({540, 420});
    Tap({540, 1700});
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"B", "Parent", "Top"}));
}

TEST_F(UiWorld, GroupsAndPanelsBlockOrLetTouchesThrough) {
    // A popup panel (an image, no control) lies over a button.
    Button& button = ButtonAt("Button", {540, 960}, {300, 150});
    GameObject& popup = Box("Popup", {540, 960}, {800, 800}).gameObject();
    Image& panel = popup.AddComponent<Image>();
    CanvasGroup& popupGroup = popup.AddComponent<CanvasGroup>();
    Button& inner = ButtonAt("Inner", {0, -300}, {200, 100}, &popup);  // a button on the popup
    CanvasGroup& buttonGroup = button.gameObject().AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        std::function<void()> set;
        glm::vec2 at;
        Selectable* pressed;
        bool overUi;
    } cases[] = {
        {"the panel blocks", [] {}, {540, 960}, nullptr, true},
        {"invisible still blocks", [&] { popupGroup.alpha = 0.0f; }, {540, 960}, nullptr, true},
        {"not blocking: through to the button", [&] { popupGroup.blocksRaycasts = false; }, {540, 960}, &button, true},
        {"its button is let through too", [] {}, {540, 660}, nullptr, false},
        {"not a target: through", [&] { popupGroup.blocksRaycasts = true; panel.raycastTarget = false; }, {540, 960},
         &button, true},
        {"the popup's button", [] {}, {540, 660}, &inner, true},
        {"group not interactable: caught, not pressed",
         [&] { popupGroup.interactable = false; }, {540, 660}, nullptr, true},
        {"the popup hidden", [&] { popup.SetActive(false); }, {540, 960}, &button, true},
        {"the button's own group off", [&] { buttonGroup.interactable = false; }, {540, 960}, nullptr, true},
        {"a group that starts afresh under a locked one",
         [&] {
             buttonGroup.interactable = true;
             popup.SetActive(true);
             inner.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         {540, 660}, &inner, true},
        {"a disabled button", [&] { button.interactable = false; panel.raycastTarget = false; }, {540, 960}, nullptr,
         true},
    };
    for (const Case& c : cases) {
        c.set();
        Down(0, c.at);
        Selectable* pressed = button.pressed() ? static_cast<Selectable*>(&button)
                              : inner.pressed() ? static_cast<Selectable*>(&inner)
                                                : nullptr;
        EXPECT_EQ(pressed, c.pressed) << c.what;
        EXPECT_EQ(ui().IsTouchOverUi(0), c.overUi) << c.what;
        Up(0, c.at);
        EXPECT_FALSE(button.pressed() || inner.pressed()) << c.what;
    }
}

TEST_F(UiWorld, AClickNeedsTheSameFingerToPressAndLiftOverTheButton) {
    Button& ok = ButtonAt("Ok", {540, 960}, {300, 150});
    Button& other = ButtonAt("Other", {540, 600}, {300, 150});
    Clicks clicks;
    clicks.Watch(ok);
    clicks.Watch(other);

    Tap({540, 960});  // a click
    Down(0, {540, 960});
    Move(0, {540, 1300});
    Up(0, {540, 1300});  // slid off: no click
    Down(0, {540, 1300});
    Move(0, {540, 960});
    Up(0, {540, 960});  // began elsewhere: no click
    Down(0, {540, 960});
    Cancel(0);  // the platform took the touch
    Down(0, {540, 960});
    Up(0, {540, 600});  // lifted over another button: neither clicks
    Down(0, {540, 960});
    Down(1, {540, 600});
    Up(1, {540, 600});
    Up(0, {540, 960});  // two fingers, two buttons
    ok.interactable = false;
    Tap({540, 960});
    ok.Click();  // in code, disabled: nothing
    ok.interactable = true;
    ok.Click();
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Ok", "Other", "Ok", "Ok"}));
}

TEST_F(UiWorld, ControlsDestroyedOrHiddenWhilePressedAreLetGo) {
    Button& ok = ButtonAt("Ok", {540, 960}, {300, 150});
    Clicks clicks;
    clicks.Watch(ok);
    Down(0, {540, 960});
    DestroyImmediate(ok.gameObject());
    Up(0, {540, 960});  // no control left: nothing happens, nothing dangles
    Button& hidden = ButtonAt("Hidden", {540, 960}, {300, 150});
    clicks.Watch(hidden);
    Down(0, {540, 960});
    hidden.gameObject().SetActive(false);
    EXPECT_FALSE(hidden.pressed());
    hidden.gameObject().SetActive(true);
    Up(0, {540, 960});  // the press ended with the hiding
    Tap({540, 960});
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Hidden"}));
}

TEST_F(UiWorld, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Button& diamond = ButtonAt("Diamond", {540, 960}, {200, 200});
    diamond.transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(ui().HitControl({540, 1090}), &diamond);  // the top tip reaches 960 + 141
    EXPECT_EQ(ui().HitControl({630, 1050}), nullptr);   // the unrotated square's corner
    diamond.transform().SetLocalEulerAngles({0, 0, 0});
    diamond.transform().SetLocalScale({2, 0.5f, 1});
    EXPECT_EQ(ui().HitControl({730, 960}), &diamond);  // 400 wide now
    EXPECT_EQ(ui().HitControl({540, 1030}), nullptr);  // and 50 tall
}

TEST_F(UiWorld, TheGameStillSeesEveryTouch) {
    ButtonAt("Ok", {540, 960}, {300, 150});
    Down(3, {540, 960});
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).fingerId, 3);
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(e.input().GetTouch(0).position, glm::vec2(540, 960));
    Move(3, {600, 970});
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(e.input().GetTouch(0).deltaPosition, glm::vec2(60, 10));
    Up(3, {600, 970});
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(UiWorld, APressedButtonDrawsTintedAndScaledAboutItsPivot) {
    Button& ok = ButtonAt("Ok", {540, 960}, {200, 100});
    ok.GetComponent<Image>()->color = {1, 0.5f, 1, 1};
    ok.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    ok.pressedScale = 0.9f;
    Label& caption = Box("Caption", {0, 0}, {200, 100}, &ok.gameObject()).gameObject().AddComponent<Label>();
    caption.text = "OK";

    auto first = [&] { return ui().BuildDrawList().vertices()[0]; };
    EXPECT_EQ(first().color, glm::vec4(1, 0.5f, 1, 1));
    EXPECT_EQ(first().position, glm::vec2(440, 910));
    Down(0, {540, 960});
    EXPECT_EQ(first().color, glm::vec4(0.5f, 0.25f, 0.5f, 1));
    EXPECT_EQ(first().position, glm::vec2(450, 915));  // 0.9 x the size, same centre
    const UiDrawList& held = ui().BuildDrawList();
    EXPECT_EQ(held.vertices()[4].color, glm::vec4(1));  // the caption is not the tint target
    Up(0, {540, 960});
    EXPECT_EQ(first().color, glm::vec4(1, 0.5f, 1, 1));
    ok.interactable = false;
    EXPECT_EQ(first().color, glm::vec4(1, 0.5f, 1, 1) * ok.disabledColor);
}

TEST_F(UiWorld, TogglesNotifyRealChangesOnlyAndShowTheirState) {
    GameObject& go = Box("Sound", {540, 960}, {200, 100}).gameObject();
    go.AddComponent<Image>();
    Toggle& toggle = go.AddComponent<Toggle>();
    GameObject& on = Box("On", {50, 0}, {80, 80}, &go).gameObject();
    GameObject& off = Box("Off", {-50, 0}, {80, 80}, &go).gameObject();
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool v) { changes.push_back(v); });

    toggle.SetIsOn(true);  // already on
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    Tap({540, 960});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    Tap({540, 960});
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(on.activeSelf());
    toggle.interactable = false;
    Tap({540, 960});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

TEST_F(UiWorld, JoysticksReportClampedValuesWithADeadZone) {
    // A 200 x 200 stick centred at (300, 400): radius 100 at handle range 1.
    GameObject& stickObject = Box("Stick", {300, 400}, {200, 200}).gameObject();
    stickObject.AddComponent<Image>().shape = ImageShape::Ellipse;
    Joystick& stick = stickObject.AddComponent<Joystick>();
    RectTransform& handle = Box("Handle", {0, 0}, {80, 80}, &stickObject);
    stick.handle = &handle;
    stick.deadZone = 0.1f;
    struct Case {
        glm::vec2 offset;  // finger from the centre
        glm::vec2 value, handleAt;
    } cases[] = {
        {{50, 0}, {0.5f, 0}, {50, 0}},
        {{60, -80}, {0.6f, -0.8f}, {60, -80}},
        {{300, 0}, {1, 0}, {100, 0}},                   // clamped to the rim
        {{-300, -300}, {-0.70711f, -0.70711f}, {-70.711f, -70.711f}},
        {{5, 5}, {0, 0}, {5, 5}},                       // inside the dead zone: 0, the handle still follows
    };
    Down(0, {300, 400});
    EXPECT_EQ(stick.direction(), glm::vec2(0));
    for (const Case& c : cases) {
        Move(0, glm::vec2(300, 400) + c.offset);
        EXPECT_NEAR(stick.horizontal(), c.value.x, 1e-4f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(stick.vertical(), c.value.y, 1e-4f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(handle.anchoredPosition().x, c.handleAt.x, 1e-3f);
        EXPECT_NEAR(handle.anchoredPosition().y, c.handleAt.y, 1e-3f);
    }
    Up(0, {600, 400});
    EXPECT_EQ(stick.direction(), glm::vec2(0));
    EXPECT_EQ(handle.anchoredPosition(), glm::vec2(0));

    // Half the handle range and one axis only.
    stick.handleRange = 0.5f;
    stick.axes = JoystickAxes::Horizontal;
    Down(0, {325, 450});
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(stick.vertical(), 0.0f);
    Up(0, {325, 450});
}

TEST_F(UiWorld, TwoJoysticksFollowTheirOwnFingers) {
    auto make = [&](const char* name, glm::vec2 at) -> Joystick& {
        GameObject& go = Box(name, at, {200, 200}).gameObject();
        go.AddComponent<Image>();
        return go.AddComponent<Joystick>();
    };
    Joystick& left = make("L", {250, 300});
    Joystick& right = make("R", {830, 300});
    Down(0, {250, 300});
    Down(1, {830, 300});
    Move(0, {250, 380});        // left stick up 0.8
    Move(1, {700, 300});        // right stick far left: clamped
    EXPECT_NEAR(left.vertical(), 0.8f, 1e-5f);
    EXPECT_EQ(left.horizontal(), 0.0f);
    EXPECT_NEAR(right.horizontal(), -1.0f, 1e-5f);
    Up(0, {250, 380});
    EXPECT_EQ(left.direction(), glm::vec2(0));
    EXPECT_NEAR(right.horizontal(), -1.0f, 1e-5f);  // still held
    right.gameObject().SetActive(false);
    EXPECT_EQ(right.direction(), glm::vec2(0));
}
