#pragma once
// GlProgram: compiles and links a vertex and fragment shader pair into a program of the current
// OpenGL context. Shared by the scene renderer and the UI renderer.

#include <string>

namespace engine {

/// The linked program, or 0 with the compiler's or linker's log in `error` (nothing is leaked).
/// Sources start without a `#version` line: the platform's (kGlslPrelude, engine/platform/Gl.h)
/// goes before each.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine
