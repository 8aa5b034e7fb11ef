// Popped bubbles seen through the real renderer: a popped dome's base lies over its tile, and
// the two must never share a plane, or the cell shows streaks and wedges of both colours. Each
// popped cell's middle is one even colour from near and from far (past the farthest framing the
// shipped levels use, about 26 units).

#include "MazeFixture.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "support/Png.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>


#include <cmath>

namespace {

// A room of bubbles; black pops on a tile lightened towards white, so a tile showing through a
// disc stands out.
const char* kRoom = R"(name: Room
avatar: Ball
speed: 14
gradient: #000000
gradientStep: 1

###A###
###.###
###G###
#ooooo#
#ooooo#
#ooooo#
#ooooo#
#ooooo#
###:###
###S###
#######
)";

// The colour at (x, y), y from the bottom.
glm::ivec3 At(const Png& img, int x, int y) {
    const uint8_t* p = img.FromBottom(x, y);
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST_F(MazeFixture, PoppedCellsAreOneEvenColourFromNearAndFar) {
    e->app().screenWidth = 360;
    e->app().screenHeight = 640;
    // Light from straight above: no wall casts a shadow on the cells, and tile and disc are lit alike.
    engine::GameObject& sun = engine::GameObject::Create("Sun");
    sun.transform().SetRotation(glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f))));
    sun.AddComponent<engine::Light>().shadowStrength = 0.0f;
    Build(kRoom);
    std::vector<TunnixBubbleBehaviour*> bubbles;
    engine::FindObjectsOfType(bubbles);
    ASSERT_EQ(bubbles.size(), 25u);
    for (TunnixBubbleBehaviour* b : bubbles) b->Pop();
    Frames(90);  // the flips (0.8 s) and colour tweens are over

    engine::Camera& cam = *rig->cam;
    engine::RenderSystem& render = e->Module<engine::RenderSystem>();
    TempDir dir;
    glm::vec3 centre(0.0f);
    for (TunnixBubbleBehaviour* b : bubbles) centre += b->transform().position() / float(bubbles.size());
    for (float distance : {8.0f, 40.0f}) {
        // Looking down at 60 degrees, as the levels' cameras do.
        const glm::vec3 back = glm::vec3(0.0f, std::sin(glm::radians(60.0f)), -std::cos(glm::radians(60.0f))) * distance;
        engine::Transform& eye = rig->transform();
        eye.SetPosition(centre + back);
        eye.SetRotation(glm::quatLookAtLH(glm::normalize(-back), glm::vec3(0, 1, 0)));
        cam.transform().SetLocalPosition(glm::vec3(0.0f));
        cam.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        const std::string path = dir / ("popped-" + std::to_string(int(distance)) + ".png");
        render.RequestScreenshot(e->time().frameCount() + 1, path);
        Frames(1);
        const Png img = Png::Read(path);
        ASSERT_EQ(img.w, 360) << "is Mesa's EGL (libegl-mesa0) installed?";

        int checked = 0;
        for (TunnixBubbleBehaviour* b : bubbles) {
            // The middle third of the cell's top, as seen: a cross of samples out to 0.25 units.
            const glm::vec3 at = b->transform().position();
            std::vector<glm::ivec3> samples;
            for (float dx = -0.15f; dx <= 0.16f; dx += 0.05f)
                for (float dz = -0.15f; dz <= 0.16f; dz += 0.05f) {
                    const glm::vec3 p = cam.WorldToScreenPoint(at + glm::vec3(dx, 0.02f, dz));
                    if (p.x < 0 || p.y < 0 || p.x >= float(img.w) || p.y >= float(img.h)) continue;
                    samples.push_back(At(img, int(p.x), int(p.y)));
                }
            if (samples.size() < 30) continue;
            glm::vec3 mean(0.0f);
            for (const glm::ivec3& s : samples) mean += glm::vec3(s) / float(samples.size());
            float spread = 0.0f;
            for (const glm::ivec3& s : samples) {
                const glm::vec3 d = glm::abs(glm::vec3(s) - mean);
                spread = std::max({spread, d.x, d.y, d.z});
            }
            // An even disc varies by a level or four (shading across it); where the tile's grey
            // tears through the black disc, cells reach 15 to 30 at both distances.
            EXPECT_LT(spread, 6.0f) << "cell at " << at.x << ", " << at.z << " seen from " << distance;
            ++checked;
        }
        EXPECT_GE(checked, 12) << "most cells are in view from " << distance;
    }
}
