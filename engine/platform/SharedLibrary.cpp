/*
 * Wraps the system loader for SharedLibrary::Open, which calls Load once and lets its fill
 * function call Find.
 */
#include "engine/platform/SharedLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

bool SharedLibrary::Load() {
#ifdef __EMSCRIPTEN__
    error_ = std::string("cannot load ") + soname_ + " (a browser page opens no libraries)";
    return false;
#else
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load and
    // not a later call.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_GLOBAL);
    if (handle_) return true;
    const char* why = dlerror();
    error_ = std::string("cannot load ") + soname_ + " (" + (why ? why : "not found") + ")";
    return false;
#endif
}

void* SharedLibrary::Find(const char* name) const {
#ifdef __EMSCRIPTEN__
    (void)name;
    return nullptr;
#else
    return handle_ ? dlsym(handle_, name) : nullptr;
#endif
}

}  // namespace engine
