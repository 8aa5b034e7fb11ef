#pragma once
// A running game core (hub, save record, trace) with the maze's content registered, a camera rig
// made current, and verbs in the maze's words: build a level from .maze text, swipe, run frames.

#include "cameras/CameraManager.h"
#include "core/CoreFixture.h"
#include "app/GameSetup.h"
#include "engine/content/AssetCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "maze/MazeContent.h"
#include "maze/MazeModel.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLocker.h"
#include "maze/TunnixPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

struct MazeFixture : CoreFixture {
    engine::AssetCache& assets = e->Module<engine::AssetCache>();
    Vorrel::CameraController* rig = nullptr;
    engine::GameObject* level = nullptr;

    MazeFixture() {
        GameSetup::RegisterContent(*e);
        assets.SetRoot(std::string(TUNNIX_SOURCE_DIR) + "/content");
        Hub();
        engine::GameObject& r = engine::GameObject::Create("Rig");
        r.SetActive(false);  // the rig wakes with its camera set, as the scene has it
        r.transform().SetPosition({0, 10, -5});
        auto& cam = engine::GameObject::Create("Camera", &r.transform()).AddComponent<engine::Camera>();
        rig = &r.AddComponent<Vorrel::CameraController>();
        rig->cam = &cam;
        r.SetActive(true);
        Vorrel::CameraManager::CurrentCameraController = rig;
    }

    /// The file names of the shipped .maze levels ("01.maze", ...), in order.
    static std::vector<std::string> ShippedLevelFiles() {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(std::string(TUNNIX_SOURCE_DIR) + "/content/levels"))
            if (e.path().extension() == ".maze") files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string ReadLevel(const std::string& name) {
        std::ifstream in(std::string(TUNNIX_SOURCE_DIR) + "/content/levels/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Builds `text` as a level and runs one frame (starts, first physics step).
    void Build(const std::string& text) {
        engine::ContentErrors errors;
        tpl_ = MazeContent::Load("test.maze", text, assets, errors);
        ASSERT_TRUE(tpl_) << errors.Text();
        level = &engine::Instantiate(*tpl_);
        Frames(1);
    }

    TunnixPlayer& Player() { return *TunnixPlayer::Instance; }
    TunnixLevel& Level() { return *TunnixLevel::Instance; }
    /// The avatar's position in cells from S (x right, y up).
    glm::vec2 Cell() const {
        glm::vec3 p = TunnixPlayer::Instance->transform().position();
        return {p.x / MazeModel::kCellSize, p.z / MazeModel::kCellSize};
    }

    /// A drag from `from` to `to` (normalised) in the current frame, as the controller sends it.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Vorrel::Controller::OnTouchEnter.Raise(from);
        Vorrel::Controller::OnTouchDrag.Raise(to);
    }
    /// A quick swipe of 0.1 screen in a direction ("up", "down", "left", "right").
    void Swipe(const std::string& dir) {
        glm::vec2 d = dir == "up" ? glm::vec2(0, 0.1f) : dir == "down" ? glm::vec2(0, -0.1f)
                      : dir == "left" ? glm::vec2(-0.1f, 0) : glm::vec2(0.1f, 0);
        Drag({0.5f, 0.5f}, glm::vec2(0.5f, 0.5f) + d);
    }
    /// Runs frames until the avatar stands still (at most `limit`); returns how many ran.
    int Settle(int limit = 600) {
        int n = 0;
        while (Player().onInputMovement && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    /// Trace records of kind "maze" (or `kind`) named `name`.
    std::vector<nlohmann::json> Records(const std::string& kind, const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& l : trace)
            if (l["kind"] == kind && l["name"] == name) out.push_back(l);
        return out;
    }
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const std::string& s : events)
            if (s.starts_with("error") || s.starts_with("warning")) out.push_back(s);
        return out;
    }

private:
    engine::TemplateObject tpl_;
};
