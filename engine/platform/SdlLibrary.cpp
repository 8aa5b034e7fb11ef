/*
 * Fills the table of SDL function pointers from the shared library on first use; the browser build
 * leaves it empty.
 */
#define TUNNIX_SDL_NO_REDIRECT
#include "engine/platform/SdlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

SdlFunctions SdlLibrary::functions_;

bool SdlLibrary::Open(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return true;
#else
    static SharedLibrary sdl("libSDL2-2.0.so.0");
    return sdl.Open([](SharedLibrary& library) -> const char* {
        SdlFunctions& f = functions_;
#define TUNNIX_SDL_LOAD(name) TUNNIX_LIBRARY_FIND(library, f, name)
        // Expands to one lookup per listed function; the first one missing returns its name from
        // the lambda.
        TUNNIX_SDL_FUNCTIONS(TUNNIX_SDL_LOAD)
#undef TUNNIX_SDL_LOAD
        return nullptr;
    }, error);
#endif
}

}  // namespace engine
