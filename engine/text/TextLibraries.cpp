/*
 * Loads the text libraries on demand and fills one process-wide table of function pointers that
 * the text code calls through. Open runs Fill until it has succeeded once, and Ready wraps Open
 * for callers that cannot pass an error on. In the browser build Fill takes the addresses of
 * linked functions, so it cannot fail.
 */
#include "engine/text/TextLibraries.h"

#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {

TextFunctions TextLibraries::functions_;
bool TextLibraries::open_ = false;

namespace {

#ifdef __EMSCRIPTEN__
// The browser build links the libraries into the module.
#define TUNNIX_TEXT_FILL(name) f.name = &::name;
bool Fill(TextFunctions& f, std::string&) {
    TUNNIX_FREETYPE_FUNCTIONS(TUNNIX_TEXT_FILL)
    TUNNIX_HARFBUZZ_FUNCTIONS(TUNNIX_TEXT_FILL)
    TUNNIX_ICU_FUNCTIONS(TUNNIX_TEXT_FILL)
    return true;
}
#else
#define TUNNIX_TEXT_FIND(name) TUNNIX_LIBRARY_FIND(library, f, name)
bool Fill(TextFunctions& f, std::string& error) {
    static SharedLibrary freetype("libfreetype.so.6");
    static SharedLibrary harfbuzz("libharfbuzz.so.0");
    // The major version from ICU's headers goes into the file name because the function names
    // carry it too: headers of version 72 need libicuuc.so.72.
    static SharedLibrary icu("libicuuc.so." TUNNIX_LIBRARY_STRING(U_ICU_VERSION_MAJOR_NUM));
    // The && chain stops at the first library that fails, so `error` is about that one and the
    // pointers of the later libraries stay null.
    return freetype.Open([&f](SharedLibrary& library) -> const char* {
               TUNNIX_FREETYPE_FUNCTIONS(TUNNIX_TEXT_FIND)
               return nullptr;
           }, error) &&
           harfbuzz.Open([&f](SharedLibrary& library) -> const char* {
               TUNNIX_HARFBUZZ_FUNCTIONS(TUNNIX_TEXT_FIND)
               return nullptr;
           }, error) &&
           icu.Open([&f](SharedLibrary& library) -> const char* {
               TUNNIX_ICU_FUNCTIONS(TUNNIX_TEXT_FIND)
               return nullptr;
           }, error);
}
#endif

}  // namespace

bool TextLibraries::Open(std::string& error) {
    // Each library remembers its own first answer and error, so a failed open is not tried again.
    if (!open_) open_ = Fill(functions_, error);
    return open_;
}

bool TextLibraries::Ready() {
    if (open_) return true;
    static bool logged = false;
    std::string error;
    if (Open(error)) return true;
    if (!logged)
        Log::Error("no text can be shown: " + error +
                   "; the game needs FreeType, HarfBuzz and ICU installed (its package's dependencies)");
    logged = true;
    return false;
}

}  // namespace engine
