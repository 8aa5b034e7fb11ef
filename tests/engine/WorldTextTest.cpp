// World-space text labels: glyph quads in one batch per font, placed around the object, turned
// to the camera on request, and a missing font drawn magenta.

#include "engine/content/AssetCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Creates labels in a private engine and inspects the draw list built from them, so the checks
// need no picture. Label makes an object with a WorldText and returns the component, which a test
// can go on changing; Build then collects the labels as they stand for a given view. Build returns
// a reference, and the tests finish with one list before asking for the next.
struct TextWorld {
    Engine e;
    TextWorld() {
        e.log().echoProblems = false;
        // Set before any label exists, because font paths such as fonts/NoSuchFont.ttf are
        // relative to this folder.
        e.Module<AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
    }
    WorldText& Label(const std::string& text, glm::vec3 pos = {0, 0, 0}) {
        GameObject& o = GameObject::Create("Label");
        o.transform().SetPosition(pos);
        auto& t = o.AddComponent<WorldText>();
        t.text = text;
        return t;
    }
    const DrawList& Build(const RenderView& view = RenderView{}) { return e.Module<RenderSystem>().BuildDrawList(view); }
};

}  // namespace

TEST(WorldText, OneBlendedBatchPerFontWithAQuadPerVisibleGlyph) {
    TextWorld w;
    WorldText& a = w.Label("12 left", {0, 2, 0});
    a.color = {1, 0.5f, 0, 1};
    w.Label("99");
    const DrawList& list = w.Build();
    ASSERT_EQ(list.drawCalls(), 1u) << "labels of one font share a batch";
    const DrawBatch& b = *list.batches()[0];
    EXPECT_EQ(b.shader, ShaderKind::Text);
    EXPECT_TRUE(b.transparent);
    ASSERT_NE(b.atlas, nullptr);
    EXPECT_EQ(b.instances.size(), 8u) << "6 visible glyphs of \"12 left\" (the space draws nothing) and 2 of \"99\"";
    // The first label's glyphs are centred on its object, in its colour, with atlas rectangles.
    float minX = 1e9f, maxX = -1e9f;
    // Relies on the first label's quads coming before the second's in the shared batch.
    for (size_t i = 0; i < 6; ++i) {
        const InstanceData& g = b.instances[i];
        EXPECT_EQ(g.color, glm::vec4(1, 0.5f, 0, 1));
        EXPECT_LT(g.uvRect.x, g.uvRect.z);
        // Column 3 of the model matrix is the translation, here the quad's place in the world.
        minX = std::min(minX, g.model[3].x);
        maxX = std::max(maxX, g.model[3].x);
        // Glyphs sit at different heights along the line, so one text size of leeway is allowed.
        EXPECT_NEAR(g.model[3].y, 2.0f, a.size);
    }
    // The label stands at x 0, so the outermost quads should mirror each other, as -1.2 and 1.2
    // would, and sum to about zero. Unequal glyph widths account for the tolerance.
    EXPECT_NEAR(minX + maxX, 0.0f, 0.25f * a.size) << "centred";
    EXPECT_GT(a.Measure().x, 3.0f * a.size) << "seven characters are several ems wide";

    a.text = "";
    // The 2 quads left belong to "99".
    EXPECT_EQ(w.Build().instanceCount(), 2u) << "an empty label draws nothing";
}

TEST(WorldText, FacesTheCameraOnRequestAndDrawsAMissingFontsTextFromTheFallbackFaces) {
    TextWorld w;
    WorldText& t = w.Label("A");
    t.faceCamera = true;
    RenderView view;
    // A quarter turn about y takes (0, 0, -1) to (-1, 0, 0), so the negated third column must
    // point along -x. A quad still facing along z would give a dot product of 0.
    view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const DrawList& list = w.Build(view);
    ASSERT_EQ(list.instanceCount(), 1u);
    glm::vec3 normal = -glm::normalize(glm::vec3(list.batches()[0]->instances[0].model[2]));
    glm::vec3 towardCamera = view.rotation * glm::vec3(0, 0, -1);
    EXPECT_NEAR(glm::dot(normal, towardCamera), 1.0f, 1e-4f) << "the text's face turns to the camera";

    t.faceCamera = false;
    t.font = AssetPath{"fonts/NoSuchFont.ttf"};
    // The font was changed on a label already built once; the next build must pick up the new path
    // and still produce its quad.
    const DrawList& missing = w.Build();
    ASSERT_EQ(missing.instanceCount(), 1u) << "the fallback faces draw the glyph";
    EXPECT_EQ(missing.batches()[0]->instances[0].color, t.color) << "its own colour, not the missing font's magenta";
}
