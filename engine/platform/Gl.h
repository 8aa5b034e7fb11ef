#pragma once
// Gl: the OpenGL API of this platform. The desktop and the headless offscreen context draw with
// OpenGL 3.3 core through epoxy; the browser draws with WebGL2, which is OpenGL ES 3.0, through
// emscripten's GLES3 headers. The renderers keep to what both have; the one difference they see
// is the first lines of a shader, kGlslPrelude, which BuildGlProgram puts before every source.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
/// ES has no default precision for floats in fragment shaders nor for shadow samplers anywhere;
/// high precision everywhere matches what the desktop computes.
inline constexpr const char kGlslPrelude[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char kGlslPrelude[] = "#version 330 core\n";
#endif

}  // namespace engine
