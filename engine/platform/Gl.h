#pragma once
// Gl: the OpenGL API of this platform. The desktop and the headless offscreen context draw with
// OpenGL 3.3 core; the browser draws with WebGL2, which is OpenGL ES 3.0, through emscripten's
// GLES3 headers. The renderers keep to what both have; the one difference they see is the first
// lines of a shader, kGlslPrelude, which BuildGlProgram puts before every source.
//
// On the desktop the executable links no OpenGL library: the window (through SDL) or the
// offscreen context (through EGL) opens the driver, and GlFunctionTable::Load then looks up the
// functions below in the context just made current. Runs that draw nothing never load a driver.
// Code calls them by their usual names (`glClear(...)`), which the macros at the end send
// through the table. A function missing from the list fails to link: add it to the list and
// to the macros.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <string>

// Every OpenGL function the engine calls.
#define TUNNIX_GL_FUNCTIONS(X)                                                                     \
    X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindFramebuffer)                      \
    X(glBindRenderbuffer) X(glBindTexture) X(glBindVertexArray) X(glBlendFunc)                     \
    X(glBlendFuncSeparate) X(glBlitFramebuffer) X(glBufferData) X(glBufferSubData)                 \
    X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glCompileShader) X(glCreateProgram)   \
    X(glCreateShader) X(glCullFace) X(glDeleteBuffers) X(glDeleteFramebuffers)                     \
    X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader) X(glDeleteTextures)              \
    X(glDeleteVertexArrays) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDrawBuffer)             \
    X(glDrawBuffers) X(glDrawElements) X(glDrawElementsInstanced) X(glEnable)                      \
    X(glEnableVertexAttribArray) X(glFinish) X(glFramebufferRenderbuffer)                          \
    X(glFramebufferTexture2D) X(glFrontFace) X(glGenBuffers) X(glGenFramebuffers)                  \
    X(glGenRenderbuffers) X(glGenTextures) X(glGenVertexArrays)                                    \
    X(glGetIntegerv) X(glGetProgramInfoLog) X(glGetProgramiv) X(glGetShaderInfoLog)                \
    X(glGetShaderiv) X(glGetString) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei)      \
    X(glReadBuffer) X(glReadPixels) X(glRenderbufferStorage) X(glRenderbufferStorageMultisample)   \
    X(glScissor) X(glShaderSource) X(glTexImage2D) X(glTexParameteri) X(glUniform1f)               \
    X(glUniform1i) X(glUniform2f) X(glUniform2fv) X(glUniform3fv) X(glUniformMatrix4fv)            \
    X(glUseProgram) X(glVertexAttribDivisor) X(glVertexAttribPointer) X(glViewport)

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

/// The current context's functions, by their OpenGL names.
struct GlFunctions {
#if !defined(__EMSCRIPTEN__)
#define TUNNIX_GL_POINTER(name) decltype(&::name) name = nullptr;
    TUNNIX_GL_FUNCTIONS(TUNNIX_GL_POINTER)
#undef TUNNIX_GL_POINTER
#endif
};

class GlFunctionTable {
public:
    /// How a context's functions are found by name (SDL_GL_GetProcAddress, eglGetProcAddress).
    using Lookup = void* (*)(const char* name);
    /// Fills the table from the context made current just before. False, with `error` naming
    /// the first function the driver lacks. (In a browser the calls are direct: always true.)
    static bool Load(Lookup lookup, std::string& error);

    /// The table: one per process, as the driver is. Calling through it before Load is a bug.
    static GlFunctions& functions() { return functions_; }

private:
    static GlFunctions functions_;
};

}  // namespace engine

// Gl.cpp fills the table by these names, so it sees them unredirected.
#if !defined(__EMSCRIPTEN__) && !defined(TUNNIX_GL_NO_REDIRECT)
#define glActiveTexture (::engine::GlFunctionTable::functions().glActiveTexture)
#define glAttachShader (::engine::GlFunctionTable::functions().glAttachShader)
#define glBindBuffer (::engine::GlFunctionTable::functions().glBindBuffer)
#define glBindFramebuffer (::engine::GlFunctionTable::functions().glBindFramebuffer)
#define glBindRenderbuffer (::engine::GlFunctionTable::functions().glBindRenderbuffer)
#define glBindTexture (::engine::GlFunctionTable::functions().glBindTexture)
#define glBindVertexArray (::engine::GlFunctionTable::functions().glBindVertexArray)
#define glBlendFunc (::engine::GlFunctionTable::functions().glBlendFunc)
#define glBlendFuncSeparate (::engine::GlFunctionTable::functions().glBlendFuncSeparate)
#define glBlitFramebuffer (::engine::GlFunctionTable::functions().glBlitFramebuffer)
#define glBufferData (::engine::GlFunctionTable::functions().glBufferData)
#define glBufferSubData (::engine::GlFunctionTable::functions().glBufferSubData)
#define glCheckFramebufferStatus (::engine::GlFunctionTable::functions().glCheckFramebufferStatus)
#define glClear (::engine::GlFunctionTable::functions().glClear)
#define glClearColor (::engine::GlFunctionTable::functions().glClearColor)
#define glCompileShader (::engine::GlFunctionTable::functions().glCompileShader)
#define glCreateProgram (::engine::GlFunctionTable::functions().glCreateProgram)
#define glCreateShader (::engine::GlFunctionTable::functions().glCreateShader)
#define glCullFace (::engine::GlFunctionTable::functions().glCullFace)
#define glDeleteBuffers (::engine::GlFunctionTable::functions().glDeleteBuffers)
#define glDeleteFramebuffers (::engine::GlFunctionTable::functions().glDeleteFramebuffers)
#define glDeleteProgram (::engine::GlFunctionTable::functions().glDeleteProgram)
#define glDeleteRenderbuffers (::engine::GlFunctionTable::functions().glDeleteRenderbuffers)
#define glDeleteShader (::engine::GlFunctionTable::functions().glDeleteShader)
#define glDeleteTextures (::engine::GlFunctionTable::functions().glDeleteTextures)
#define glDeleteVertexArrays (::engine::GlFunctionTable::functions().glDeleteVertexArrays)
#define glDepthFunc (::engine::GlFunctionTable::functions().glDepthFunc)
#define glDepthMask (::engine::GlFunctionTable::functions().glDepthMask)
#define glDisable (::engine::GlFunctionTable::functions().glDisable)
#define glDrawBuffer (::engine::GlFunctionTable::functions().glDrawBuffer)
#define glDrawBuffers (::engine::GlFunctionTable::functions().glDrawBuffers)
#define glDrawElements (::engine::GlFunctionTable::functions().glDrawElements)
#define glDrawElementsInstanced (::engine::GlFunctionTable::functions().glDrawElementsInstanced)
#define glEnable (::engine::GlFunctionTable::functions().glEnable)
#define glEnableVertexAttribArray (::engine::GlFunctionTable::functions().glEnableVertexAttribArray)
#define glFinish (::engine::GlFunctionTable::functions().glFinish)
#define glFramebufferRenderbuffer (::engine::GlFunctionTable::functions().glFramebufferRenderbuffer)
#define glFramebufferTexture2D (::engine::GlFunctionTable::functions().glFramebufferTexture2D)
#define glFrontFace (::engine::GlFunctionTable::functions().glFrontFace)
#define glGenBuffers (::engine::GlFunctionTable::functions().glGenBuffers)
#define glGenFramebuffers (::engine::GlFunctionTable::functions().glGenFramebuffers)
#define glGenRenderbuffers (::engine::GlFunctionTable::functions().glGenRenderbuffers)
#define glGenTextures (::engine::GlFunctionTable::functions().glGenTextures)
#define glGenVertexArrays (::engine::GlFunctionTable::functions().glGenVertexArrays)
#define glGetIntegerv (::engine::GlFunctionTable::functions().glGetIntegerv)
#define glGetProgramInfoLog (::engine::GlFunctionTable::functions().glGetProgramInfoLog)
#define glGetProgramiv (::engine::GlFunctionTable::functions().glGetProgramiv)
#define glGetShaderInfoLog (::engine::GlFunctionTable::functions().glGetShaderInfoLog)
#define glGetShaderiv (::engine::GlFunctionTable::functions().glGetShaderiv)
#define glGetString (::engine::GlFunctionTable::functions().glGetString)
#define glGetUniformLocation (::engine::GlFunctionTable::functions().glGetUniformLocation)
#define glLinkProgram (::engine::GlFunctionTable::functions().glLinkProgram)
#define glPixelStorei (::engine::GlFunctionTable::functions().glPixelStorei)
#define glReadBuffer (::engine::GlFunctionTable::functions().glReadBuffer)
#define glReadPixels (::engine::GlFunctionTable::functions().glReadPixels)
#define glRenderbufferStorage (::engine::GlFunctionTable::functions().glRenderbufferStorage)
#define glRenderbufferStorageMultisample (::engine::GlFunctionTable::functions().glRenderbufferStorageMultisample)
#define glScissor (::engine::GlFunctionTable::functions().glScissor)
#define glShaderSource (::engine::GlFunctionTable::functions().glShaderSource)
#define glTexImage2D (::engine::GlFunctionTable::functions().glTexImage2D)
#define glTexParameteri (::engine::GlFunctionTable::functions().glTexParameteri)
#define glUniform1f (::engine::GlFunctionTable::functions().glUniform1f)
#define glUniform1i (::engine::GlFunctionTable::functions().glUniform1i)
#define glUniform2f (::engine::GlFunctionTable::functions().glUniform2f)
#define glUniform2fv (::engine::GlFunctionTable::functions().glUniform2fv)
#define glUniform3fv (::engine::GlFunctionTable::functions().glUniform3fv)
#define glUniformMatrix4fv (::engine::GlFunctionTable::functions().glUniformMatrix4fv)
#define glUseProgram (::engine::GlFunctionTable::functions().glUseProgram)
#define glVertexAttribDivisor (::engine::GlFunctionTable::functions().glVertexAttribDivisor)
#define glVertexAttribPointer (::engine::GlFunctionTable::functions().glVertexAttribPointer)
#define glViewport (::engine::GlFunctionTable::functions().glViewport)
#endif
