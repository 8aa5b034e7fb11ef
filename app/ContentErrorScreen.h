#pragma once
// ContentErrorScreen: what a windowed run shows when a scene the game needs did not load (a
// truncated scene, settings asset or level template): a plain screen over everything that names
// the file, line and column of each error, instead of an empty or half-built world. The screen
// is traced as `screen` "ContentError" shown. Headless runs end with exit code 3 instead.

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <string>

class ContentErrorScreen {
public:
    /// At most this many error lines are shown; the rest are counted ("... and 12 more").
    static constexpr int kMaxLines = 12;

    /// Puts the screen up in the running engine and returns its root object. `errors` is the
    /// failed load's message, one error a line.
    static engine::GameObject& Show(engine::Engine& e, const std::string& errors);
    /// The text shown for `errors`.
    static std::string Text(const std::string& errors);
};
