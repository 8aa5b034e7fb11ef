/*
 * Compiles the two stages one after the other and links them, stopping at the first failure with
 * its log in the caller's string.
 */
#include "engine/render/GlProgram.h"

#include "engine/platform/Gl.h"

namespace engine {

namespace {

unsigned Compile(unsigned kind, const char* source, std::string& error) {
    unsigned s = glCreateShader(kind);
    // GL reads the strings as one source, so the version line stays first; null lengths mean both
    // must be null-terminated.
    const char* parts[2] = {kGlslPrelude, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters plus the terminator.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Still attached, the shaders are only marked for deletion; GL frees them with the program, so
    // deleting it releases all three.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine
