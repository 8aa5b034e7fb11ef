/*
 * Fills the process-wide table of OpenGL functions through the caller's lookup; in the browser
 * there is nothing to fill.
 */
#define TUNNIX_GL_NO_REDIRECT
#include "engine/platform/Gl.h"

namespace engine {

GlFunctions GlFunctionTable::functions_;

bool GlFunctionTable::Load(Lookup lookup, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)lookup;
    (void)error;
    return true;
#else
    GlFunctions& f = functions_;
// Expanded once per listed name. The first name not found ends Load, leaving the pointers before
// it set.
#define TUNNIX_GL_LOAD(name)                                                   \
    f.name = reinterpret_cast<decltype(f.name)>(lookup(#name));                \
    if (!f.name) {                                                             \
        error = "the OpenGL driver has no function " #name;                    \
        return false;                                                          \
    }
    TUNNIX_GL_FUNCTIONS(TUNNIX_GL_LOAD)
#undef TUNNIX_GL_LOAD
    return true;
#endif
}

}  // namespace engine
