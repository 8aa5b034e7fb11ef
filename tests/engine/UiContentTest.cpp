// UI from content files: a scene describing a canvas with a button and a switch loads with
// every field (enums by name, colours, references to components and objects) and works live.

#include "ContentFixture.h"
#include "engine/content/ContentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiContentTypes.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

// Writes a scene and a sprite file, builds templates from them, and makes live objects from the
// single root. The checks go from loaded fields to behaviour: layout positions, which control a
// point hits, and a switch showing its graphic. Content types have to be registered before the
// scene is built, and a draw list built before positions are read.
class UiContent : public contenttest::ContentFixture {};

TEST_F(UiContent, ASceneDescribesACanvasWithControlsThatWork) {
    RegisterUiContentTypes(e.Module<ContentRegistry>());
    e.app().screenWidth = 1080;
    e.app().screenHeight = 1920;
    // References go by id, to a component (3) or to an object (6). Object 6 comes after the toggle
    // that names it, so a reference may point forward in the file.
    Write("scenes/Menu.json", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}]},
      {"id": 2, "name": "Play", "parent": 1, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 300], "sizeDelta": [400, 160]},
        {"type": "Image", "id": 3, "shape": "RoundedRectangle", "color": "#3DCC70", "cornerRadius": 80,
         "fillMethod": "Horizontal", "fillOrigin": "Right", "fillAmount": 0.5},
        {"type": "Button", "pressedScale": 0.9, "targetGraphic": 3}]},
      {"id": 5, "name": "Sound", "parent": 1, "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-20, -20], "sizeDelta": [120, 120]},
        {"type": "Image", "shape": "Ellipse", "sprite": "sprites/dot.png"},
        {"type": "Toggle", "isOn": false, "onGraphic": 6}]},
      {"id": 6, "name": "Check", "parent": 5, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
        {"type": "Label", "text": "On", "alignment": "Right", "verticalAlignment": "Bottom", "maxSize": 40}]}
    ]})");
    // The text is not image data; loading the scene does not decode the sprite.
    Write("sprites/dot.png", "a file is enough for loading");
    std::vector<TemplateObject> roots;
    ASSERT_TRUE(BuildScene("Menu", roots)) << errors.Text();
    // The other three objects name a parent, so only the canvas is a root.
    ASSERT_EQ(roots.size(), 1u);
    GameObject& menu = Instantiate(*roots[0]);

    const Canvas* canvas = menu.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder, 2);
    GameObject& play = menu.transform().GetChild(0).gameObject();
    const Image* image = play.GetComponent<Image>();
    const Button* button = play.GetComponent<Button>();
    ASSERT_TRUE(image && button);
    EXPECT_EQ(image->shape, ImageShape::RoundedRectangle);
    EXPECT_EQ(image->fillOrigin, FillOrigin::Right);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    // The reference must lead to the image of this live copy, not to the one in the template.
    EXPECT_EQ(button->targetGraphic.Get(), image);
    EXPECT_FLOAT_EQ(button->pressedScale, 0.9f);

    UiSystem& ui = e.Module<UiSystem>();
    ui.BuildDrawList();
    // The anchor is the middle of the bottom edge, 1080 / 2 = 540, and the offset raises it by
    // 300.
    EXPECT_EQ(glm::vec2(play.transform().position()), glm::vec2(540, 300));
    EXPECT_EQ(ui.HitControl({540, 300}), button);
    // The switch's top right corner sits 20 in from (1080, 1920), at (1060, 1900). With a size of
    // 120 its centre is (1000, 1840).
    EXPECT_EQ(ui.HitControl({1000, 1840}), menu.transform().GetChild(1).gameObject().GetComponent<Toggle>());

    Toggle* sound = menu.transform().GetChild(1).gameObject().GetComponent<Toggle>();
    GameObject& check = menu.transform().GetChild(1).GetChild(0).gameObject();
    EXPECT_EQ(sound->GetComponent<Image>()->sprite.path, "sprites/dot.png");
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(check.activeSelf()) << "an off switch hides its on-graphic when it comes to life";
    sound->SetIsOn(true);
    EXPECT_TRUE(check.activeSelf());
}
