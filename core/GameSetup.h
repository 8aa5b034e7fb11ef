#pragma once
// GameSetup: what the executable needs from the game: its build list of scenes, where their
// objects come from, and the first scene to open.

#include "engine/scene/Engine.h"

#include <glm/vec4.hpp>
#include <string>

class GameSetup {
public:
    /// Installs the game's scenes into `engine` and opens `firstScene` (empty: build index 0).
    /// Returns false, with the errors logged, when the game cannot start.
    bool Install(engine::Engine& engine, const std::string& firstScene);
    static glm::vec4 BackgroundColour() { return {0.36f, 0.62f, 0.86f, 1.0f}; }

private:
    engine::CodeSceneSource scenes_;
};
