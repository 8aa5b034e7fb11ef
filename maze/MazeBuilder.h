#pragma once
// MazeBuilder: turns a compiled MazeModel into the level template that the level manager
// instantiates: the root with TunnixLevel; one object per wall cell (TunnixWall and a box
// collider on the walls' layer, at the cell centre); one section object per section with its
// floor, bubbles, bridges, locker (gate, exit wall and count label on its exit cell) and camera
// trigger (on the cell past its entry passage, with the computed camera pose); the arrival with
// its finish pose and confetti; and the avatar from the settings' template on S. The bursts and
// the confetti are copies of the settings' particle templates' emitters. The level root
// also gets the solver's trap positions (TunnixLevel::traps), searched once per build.

#include "engine/content/ContentErrors.h"
#include "engine/scene/GameObject.h"
#include "maze/MazeModel.h"
#include "maze/MazeSettings.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct MazeCameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class MazeBuilder {
public:
    /// The most positions searched for a level's traps while it is built. A level past it still
    /// plays, but resting in a dead end does not end it (and the build says so); shipped levels
    /// stay far below it.
    static constexpr size_t kTrapStateLimit = 1'000'000;
    /// The memory that search may hold: a build happens between two frames, and a level whose
    /// sections hold thousands of bubbles would otherwise freeze the window for seconds.
    static constexpr size_t kTrapByteBudget = size_t(32) << 20;

    /// The level template of `model`. `file` names the level in messages (a missing avatar
    /// template is an error there).
    static engine::TemplateObject Build(const MazeModel& model, const MazeSettings& settings, const std::string& file,
                                        engine::ContentErrors& errors);
};
