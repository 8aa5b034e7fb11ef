#pragma once
// Verbs every fixture that runs a headless engine shares: frames stepped one headless step at a
// time, and touches scripted in the --input format.

#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

#include <string>

/// Steps `e` by `n` headless frames (1 / target frame rate of game and real time each).
inline void StepFrames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.StepHeadless();
}

/// Reads `text` (the --input format; frames count from the next one) into `script` and makes it
/// the input of `e`. A line that does not read fails the test where it is called.
inline void UseScript(engine::Engine& e, engine::InputScript& script, const std::string& text) {
    std::string error;
    ASSERT_TRUE(script.Parse(text, "script", error)) << error;
    e.SetInputBackend(&script);
}
