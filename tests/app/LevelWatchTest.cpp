// --watch: a game built from a level file that the test rewrites between frames, as an editor
// would: a good save, a broken one, the fix, a save through a temporary file renamed over the
// original, a burst of saves, the file deleted and put back; and a mesh file the level draws.

#include "app/GameSetup.h"
#include "app/LevelWatch.h"
#include "e2e/RunTunnix.h"
#include "engine/render/MeshFile.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Two bubbles in one section, then the same level one column wider with three.
const std::string kTwo = "speed: 16\ngradientStep: 3\n\n######\n#A...#\n####G#\n#.oo.#\n#:####\n#S#\n###\n";
const std::string kThree = "speed: 16\ngradientStep: 3\n\n#######\n#A....#\n#####G#\n#.ooo.#\n#:#####\n#S#\n###\n";
// Line 9 (the grid's sixth row), column 3: a cell that does not exist.
const std::string kBroken = "speed: 16\ngradientStep: 3\n\n######\n#A...#\n####G#\n#.oo.#\n#:####\n#Sx\n###\n";

struct WatchedGame {
    TempDir tmp;
    std::string level = tmp / "level.maze";
    std::string content = std::string(TUNNIX_SOURCE_DIR) + "/content";
    engine::Engine e;
    GameSetup game;
    std::unique_ptr<LevelWatch> watch;

    /// `ownContent`: the game reads a copy of the content folder, which the test may rewrite.
    explicit WatchedGame(bool ownContent = false) {
        if (ownContent) {
            std::filesystem::copy(content, tmp / "content", std::filesystem::copy_options::recursive);
            content = tmp / "content";
        }
        Write(kTwo);
        std::filesystem::create_directory(tmp / "data");
        e.app().SetHeadless(true);
        e.app().SetPersistentDataPath(tmp / "data");
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        std::string error;
        EXPECT_TRUE(e.trace().Open(tmp / "trace.jsonl", error)) << error;
        EXPECT_TRUE(game.Install(e, "", content, level));
        watch = std::make_unique<LevelWatch>(e);
        Frames(5);
    }
    void Write(const std::string& text) const { std::ofstream(level, std::ios::binary | std::ios::trunc) << text; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            watch->Poll();
            e.StepHeadless();
        }
    }
    int Bubbles() const { return TunnixLevel::Instance ? TunnixLevel::Instance->totalBubble : -1; }
    /// The name of the mesh the avatar is drawn with; empty without one.
    static std::string AvatarMesh() {
        if (!TunnixPlayer::Instance) return {};
        const auto* r = TunnixPlayer::Instance->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
        return r && r->sharedMesh() ? r->sharedMesh()->name : std::string();
    }
    std::vector<nlohmann::json> ContentLines() {
        e.trace().Close();
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : ParseTrace(ReadFile(tmp / "trace.jsonl")))
            if (line["kind"] == "content") out.push_back(line);
        return out;
    }
};

// The avatar stands on the level's start, S being the level's origin.
void ExpectAvatarAtStart() {
    ASSERT_TRUE(TunnixPlayer::Instance && TunnixLevel::Instance);
    const glm::vec3 avatar = TunnixPlayer::Instance->transform().position();
    const glm::vec3 start = TunnixLevel::Instance->transform().position();
    EXPECT_NEAR(avatar.x, start.x, 1e-4f);
    EXPECT_NEAR(avatar.z, start.z, 1e-4f);
}

}  // namespace

TEST(LevelWatch, EverySaveRebuildsTheLevelFromItsStartAndErrorsKeepTheLastGoodOne) {
    WatchedGame g;
    ASSERT_EQ(g.Bubbles(), 2);
    // The level file first, then the settings and templates it was built from.
    ASSERT_FALSE(g.watch->files().empty());
    EXPECT_EQ(g.watch->files().front(), g.level);
    for (size_t i = 1; i < g.watch->files().size(); ++i)
        EXPECT_NE(g.watch->files()[i].find("/content/"), std::string::npos) << g.watch->files()[i];
    const auto& files = g.watch->files();
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.ends_with("settings/MazeSettings.json"); }));
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.find("/meshes/") != std::string::npos; }));

    // A good save: the avatar, moved as by a slide, is back on the start of the wider level.
    TunnixPlayer::Instance->transform().SetPosition({3.0f, 0.0f, 1.5f});
    g.Write(kThree);
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 3);
    ExpectAvatarAtStart();
    EXPECT_EQ(g.watch->message(), "");

    // A broken save: the level stays, the error is on screen as file:line:col.
    const TunnixLevel* good = TunnixLevel::Instance.Get();
    g.Write(kBroken);
    g.Frames(2);
    EXPECT_EQ(TunnixLevel::Instance.Get(), good);
    EXPECT_EQ(g.Bubbles(), 3);
    EXPECT_NE(g.watch->message().find(g.level + ":9:3: "), std::string::npos) << g.watch->message();
    EXPECT_NE(g.watch->message().find("last good level plays on"), std::string::npos);

    // The fix takes the error away.
    g.Write(kTwo);
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 2);
    EXPECT_EQ(g.watch->message(), "");

    // A save through a temporary file renamed over the level, then a burst of three saves:
    // one reload each.
    {
        std::ofstream(g.tmp / "level.maze.tmp", std::ios::binary) << kThree;
    }
    std::filesystem::rename(g.tmp / "level.maze.tmp", g.level);
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 3);
    g.Write(kBroken);
    g.Write(kThree);
    g.Write(kTwo);
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 2);

    // Deleted: the level plays on and the screen says the file is gone; back, it is rebuilt.
    good = TunnixLevel::Instance.Get();
    std::filesystem::remove(g.level);
    g.Frames(2);
    EXPECT_EQ(TunnixLevel::Instance.Get(), good);
    EXPECT_NE(g.watch->message().find(g.level + " is gone"), std::string::npos) << g.watch->message();
    g.Write(kThree);
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 3);
    ExpectAvatarAtStart();
    EXPECT_EQ(g.watch->message(), "");

    const std::vector<nlohmann::json> lines = g.ContentLines();
    std::vector<std::string> seen;
    for (const nlohmann::json& l : lines) {
        EXPECT_EQ(l["file"], g.level);
        if (l["name"] == "reload") {
            seen.push_back(l["ok"].get<bool>() ? "ok" : "failed");
            EXPECT_GE(l["ms"].get<double>(), 0.0);
        } else {
            seen.push_back(l["name"]);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "failed", "ok", "ok", "ok", "gone", "ok"}));
}

TEST(LevelWatch, OtherFilesOfTheFolderAreNotSeen) {
    WatchedGame g;
    for (int i = 0; i < 50; ++i) std::ofstream(g.tmp / ("other" + std::to_string(i) + ".maze")) << kThree;
    g.Frames(2);
    EXPECT_EQ(g.Bubbles(), 2);
    EXPECT_TRUE(g.ContentLines().empty());
}

// The avatar's mesh file saved anew while something outside the level still draws the old mesh:
// the level is built afresh and draws the new one, not the old one still shared by its path.
TEST(LevelWatch, ASavedMeshFileIsDrawnByTheRebuiltLevel) {
    WatchedGame g(true);
    const std::string mesh = g.content + "/meshes/Humanoid.json";
    const auto& files = g.watch->files();
    ASSERT_NE(std::find(files.begin(), files.end(), mesh), files.end());
    ASSERT_EQ(g.AvatarMesh(), "Humanoid");
    const engine::MeshPtr drawnElsewhere = engine::MeshFile::Load(mesh);
    ASSERT_EQ(drawnElsewhere->name, "Humanoid");
    std::string text = ReadFile(mesh);
    const std::string name = "\"name\": \"Humanoid\"";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "\"name\": \"Saved again\"");
    std::ofstream(mesh, std::ios::binary | std::ios::trunc) << text;
    g.Frames(2);
    EXPECT_EQ(g.AvatarMesh(), "Saved again");
    EXPECT_EQ(drawnElsewhere->name, "Humanoid") << "a mesh in use is not changed under its holder";
    EXPECT_EQ(g.Bubbles(), 2);
    EXPECT_EQ(g.watch->message(), "");
}
