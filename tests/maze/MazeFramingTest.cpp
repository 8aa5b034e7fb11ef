// The framing of every shipped level on five screen shapes, seen through the rig's real camera:
// at the end of each glide every corner of the section in play (floor and wall tops, margin
// included) and its gate counter lie inside the safe viewport (below the upper HUD, above the
// bottom band, inside the side margins), and the view is tight: the section spans the safe
// viewport's width or height. The start screen's framing holds to the same rule, shows the whole
// level when its cells stay large enough and is traced with what it shows.

#include "MazeFixture.h"
#include "maze/MazeFraming.h"
#include "maze/TunnixLevelPartCameraTarget.h"

#include <algorithm>

namespace {

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:20", 1080, 2400}, {"9:21", 1080, 2520}, {"3:4", 1536, 2048},
};

struct Framing : MazeFixture {
    /// The points' bounds seen through the rig's camera; fails when one is behind it or outside
    /// `safe`.
    glm::vec4 Seen(const std::vector<glm::vec3>& points, const glm::vec4& safe, const std::string& what) {
        engine::Camera& cam = *rig->cam.Get();
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        const float eps = 1e-3f;
        for (const glm::vec3& p : points) {
            const glm::vec3 v = cam.WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0.0f) << what << ": behind the camera";
            EXPECT_TRUE(v.x >= safe.x - eps && v.x <= safe.z + eps && v.y >= safe.y - eps && v.y <= safe.w + eps)
                << what << ": (" << v.x << ", " << v.y << ") outside the safe viewport [" << safe.x << ", " << safe.y
                << ", " << safe.z << ", " << safe.w << "]";
            b = {std::min(b.x, v.x), std::min(b.y, v.y), std::max(b.z, v.x), std::max(b.w, v.y)};
        }
        return b;
    }
    static float Fill(const glm::vec4& b, const glm::vec4& safe) {
        return std::max((b.z - b.x) / (safe.z - safe.x), (b.w - b.y) / (safe.w - safe.y));
    }
};

}  // namespace

TEST_F(Framing, EverySectionOfEveryLevelFillsTheSafeViewportOnEveryShape) {
    const std::vector<std::string> files = MazeFixture::ShippedLevelFiles();
    ASSERT_EQ(files.size(), 30u);
    for (const std::string& file : files) {
        Build(ReadLevel(file));
        std::vector<TunnixLevelPartCameraTarget*> triggers;
        level->GetComponentsInChildren(triggers);
        ASSERT_FALSE(triggers.empty()) << file;
        for (const Shape& shape : kShapes) {
            e->app().screenWidth = shape.width;
            e->app().screenHeight = shape.height;
            const float fov = rig->cam.Get()->fieldOfView;
            for (TunnixLevelPartCameraTarget* t : triggers) {
                const std::string what = file + " " + shape.name + " " + t->gameObject().transform().parent()->gameObject().name;
                const MazeFraming::View view = MazeFraming::ScreenView(t->hudBands, fov);
                std::vector<glm::vec3> points;
                for (const glm::vec3& p : t->framedPoints) points.push_back(t->transform().position() + p);
                const MazeCameraPose pose = MazeFraming::Frame(points, t->cameraPitch, view);
                rig->transform().SetPositionAndRotation(pose.position, pose.rotation);
                const glm::vec4 seen = Seen(points, view.safe, what);
                EXPECT_GT(Fill(seen, view.safe), 0.99f) << what << ": the framing is as close as the view allows";
                const glm::vec4 traced = MazeFraming::Project(points, pose, view);
                EXPECT_LT(glm::length(traced - seen), 1e-3f) << what << ": the traced bounds are the camera's";
            }
            // The start screen, framed again for this shape.
            trace.clear();
            Level().FrameStart();
            ASSERT_FALSE(Records("camera", "framed").empty()) << file;
            const nlohmann::json r = Records("camera", "framed").back();
            const bool whole = r["section"] == "level";
            std::vector<glm::vec3> points;
            for (const glm::vec3& p : whole ? Level().levelPoints : Level().startPoints)
                points.push_back(Level().transform().TransformPoint(p));
            const MazeFraming::View view = MazeFraming::ScreenView(Level().hudBands, fov);
            const glm::vec4 seen = Seen(points, view.safe, file + " " + shape.name + " start");
            EXPECT_GT(Fill(seen, view.safe), 0.99f) << file << " " << shape.name << " start";
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(r["safe"][size_t(i)].get<float>(), view.safe[i], 1e-3f);
            EXPECT_NEAR(r["viewport"][0].get<float>(), seen.x, 1e-3f) << file;
            EXPECT_NEAR(r["viewport"][3].get<float>(), seen.w, 1e-3f) << file;
        }
        engine::DestroyImmediate(*level);
    }
}

// The whole level stays on the start screen while its cells are large; a long level shows its
// start section instead.
TEST_F(Framing, TheStartScreenShowsTheWholeLevelOnlyWhileItsCellsStayLarge) {
    struct Case {
        const char* file;
        float cellPixels;  // the rule's threshold
        const char* shown;
    } cases[] = {
        {"01.maze", 40, "level"},
        {"02.maze", 40, "level"},
        {"01.maze", 1000, "start"},  // no cell is that large: the start section
    };
    for (const Case& c : cases) {
        Build(ReadLevel(c.file));
        Level().startCellPixels = c.cellPixels;
        trace.clear();
        Level().FrameStart();
        ASSERT_FALSE(Records("camera", "framed").empty()) << c.file;
        EXPECT_EQ(Records("camera", "framed").back()["section"], c.shown) << c.file << " at " << c.cellPixels;
        engine::DestroyImmediate(*level);
    }
}
