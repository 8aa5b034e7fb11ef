#define TUNNIX_SDL_NO_REDIRECT
#include "engine/platform/SdlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

SdlFunctions SdlLibrary::functions_;

namespace {

#ifndef __EMSCRIPTEN__
/// The result of opening one library, kept for the process: a second Open answers the same.
struct Opened {
    bool tried = false;
    bool ok = false;
    std::string error;
};

/// Opens `soname` (kept loaded for the rest of the process) and fills the table's pointers of
/// the list `fill` walks; false with the loader's message when the library or a symbol is missing.
template <class Fill>
bool OpenOnce(Opened& state, const char* soname, Fill fill, std::string& error) {
    if (!state.tried) {
        state.tried = true;
        void* library = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            const char* why = dlerror();
            state.error = std::string("cannot load ") + soname + " (" + (why ? why : "not found") + ")";
        } else {
            const char* missing = fill(library);
            if (missing) state.error = std::string(soname) + " has no function " + missing + " (too old?)";
            else state.ok = true;
        }
    }
    if (!state.ok) error = state.error;
    return state.ok;
}

Opened& SdlState() {
    static Opened state;
    return state;
}

#endif

}  // namespace

bool SdlLibrary::Open(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return true;
#else
    return OpenOnce(SdlState(), "libSDL2-2.0.so.0", [](void* library) -> const char* {
        SdlFunctions& f = functions_;
#define TUNNIX_SDL_LOAD(name)                                                    \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, #name));          \
    if (!f.name) return #name;
        TUNNIX_SDL_FUNCTIONS(TUNNIX_SDL_LOAD)
#undef TUNNIX_SDL_LOAD
        return nullptr;
    }, error);
#endif
}

}  // namespace engine
