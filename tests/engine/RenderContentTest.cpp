// Render components and material files loaded from content: fields reach the components and
// renderers naming one material file share one material.

#include "ContentFixture.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/SceneManager.h"

namespace {

// Writes small JSON projects through the fixture, loads a scene from them and checks the render
// components that come out, then checks the error for a mesh path that does not exist. The fixture
// supplies the engine, the file writer, the loader and the lookup of a component by object name.
// The first test also runs one frame, since the virtual camera's effect and the particle systems'
// playing state are read after it.
class RenderContentTest : public contenttest::ContentFixture {
protected:
    // Registration has to come before Load, because the scenes name render component types such as
    // MeshRenderer and VirtualCamera by string.
    RenderContentTest() { engine::RenderContent::Register(e.Module<engine::ContentRegistry>()); }
};

}  // namespace

TEST_F(RenderContentTest, SceneFieldsReachRenderComponents) {
    using namespace engine;
    Write("materials/Bubble.json", R"({"type": "MaterialAsset", "color": "#3366FF", "renderQueue": 2001})");
    Write("materials/Glitter.json", R"({"type": "MaterialAsset", "shader": "Unlit", "renderQueue": 3000})");
    // Gives no playOnAwake, while Fx in the scene turns it off; the last two checks of this test
    // rest on that difference.
    Write("prefabs/Confetti.json", R"({"name": "Confetti", "components": [{"type": "ParticleSystem", "shape": "Flake",
      "materialAssets": ["materials/Glitter.json"], "bursts": [{"time": 0, "count": 80}]}]})");
    Write("meshes/Guy.json", R"({"parts": [{"name": "Body", "pivot": [0, 1, 0], "shapes": [{"primitive": "Sphere"}]}]})");
    // Numbers in a reference field are object ids: the virtual camera's follow of 4 means Guy.
    // Object 6 has no name of its own and is found below under its template's name, Confetti.
    Write("scenes/S.json", R"({"objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#102030"}]},
      {"id": 2, "name": "A", "components": [{"type": "MeshRenderer", "primitive": "Dome", "materialAssets": ["materials/Bubble.json"]}]},
      {"id": 3, "name": "B", "components": [{"type": "MeshRenderer", "primitive": "Dome", "materialAssets": ["materials/Bubble.json"]}]},
      {"id": 4, "name": "Guy", "components": [{"type": "SkinnedMeshRenderer", "meshFile": "meshes/Guy.json"},
                                               {"type": "Animator", "walkBool": "moving"}]},
      {"id": 5, "name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false,
        "bursts": [{"time": 0.5, "count": 7}], "sizeOverLifetime": [[0, 2, 0, 0], [1, 0, 0, 0]],
        "colorOverLifetime": {"mode": "Blend", "colourKeys": [[0, "#FF0000"]], "alphaKeys": [[0, 1], [1, 0]]}}]},
      {"id": 6, "template": "prefabs/Confetti.json"},
      {"id": 7, "name": "Vcam", "components": [{"type": "VirtualCamera", "priority": 30, "follow": 4, "followOffset": [0, 2, -3]}]}
    ]})");
    ASSERT_TRUE(Load("S")) << errors.Text();

    Camera* cam = On<Camera>("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    // Green is the middle byte of #102030, so 0x20 = 32 gives 32 / 255, about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-4f);
    EXPECT_EQ(Camera::main(), cam);

    auto* a = On<MeshRenderer>("A");
    auto* b = On<MeshRenderer>("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh(), PrimitiveMesh::Get(PrimitiveType::Dome));
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one material per material file";
    EXPECT_EQ(a->sharedMaterial()->renderQueue, 2001);
    EXPECT_EQ(a->sharedMaterial()->name, "Bubble");
    // The call to material() gives A its own copy, so the red lands there. B still reads the
    // file's blue byte FF, which is 1.0.
    a->material().color = {1, 0, 0, 1};
    EXPECT_NEAR(b->sharedMaterial()->color.b, 1.0f, 1e-4f) << "an instance leaves the file's material alone";

    auto* guy = On<SkinnedMeshRenderer>("Guy");
    ASSERT_NE(guy, nullptr);
    ASSERT_TRUE(guy->sharedMesh());
    EXPECT_FALSE(guy->sharedMesh()->isPlaceholder);
    ASSERT_EQ(guy->bones().size(), 1u);
    EXPECT_EQ(On<Animator>("Guy")->walkBool, "moving");

    auto* fx = On<ParticleSystem>("Fx");
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->bursts.size(), 1u);
    EXPECT_EQ(fx->bursts[0].count, 7);
    // The curve runs from 2 at time 0 to 0 at time 1 with both end slopes zero, so its midpoint is
    // 1.
    EXPECT_FLOAT_EQ(fx->sizeOverLifetime.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(fx->colorOverLifetime.Evaluate(0.5f).a, 0.5f, 1e-4f);
    auto* confetti = On<ParticleSystem>("Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->shape, ParticleShape::Flake) << "a particle template's look reaches its instance";
    EXPECT_EQ(confetti->sharedMaterial()->name, "Glitter");
    // The material file sets just a shader and a queue, so the answer comes from renderQueue 3000
    // and not from a blending flag.
    EXPECT_TRUE(confetti->sharedMaterial()->isTransparent());

    auto* vcam = On<VirtualCamera>("Vcam");
    ASSERT_NE(vcam, nullptr);
    EXPECT_EQ(vcam->follow.Get(), &guy->transform());
    e.StepHeadless();
    // Guy has no position in the scene and stands at the origin, so the camera ends exactly at
    // followOffset.
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 2, -3));
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(confetti->isPlaying());
}

TEST_F(RenderContentTest, AMissingMeshFileIsAContentErrorNamingIt) {
    using namespace engine;
    Write("scenes/S.json", R"({"objects": [{"name": "Ghost", "components": [{"type": "MeshRenderer", "meshFile": "meshes/Nope.json"}]}]})");
    std::vector<std::string> logged;
    // Attached before Load, since the errors of interest are logged while it runs.
    e.log().AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) logged.emplace_back(text);
    });
    EXPECT_FALSE(Load("S")) << "the loader checks asset paths before anything runs";
    // Exactly one error: the missing file must not be reported a second time by a later stage.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("meshes/Nope.json"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("meshFile"), std::string::npos) << logged[0];
}
