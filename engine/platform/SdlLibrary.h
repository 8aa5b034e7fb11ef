#pragma once
// SDL2 opened when first needed (engine/platform/SharedLibrary.h).
//
// The executable does not link SDL: SDL links the X11 and Wayland clients, ALSA, PulseAudio and
// their own dependencies, some fifty libraries that a run without a window never uses and that
// were most of the process's start-up. A headless run, the content commands and --version never
// load them; a window or a sound device does, through SdlLibrary::Open.
//
// Code that calls SDL includes this header in place of <SDL.h>. Each function of the lists below
// is a pointer in SdlLibrary::functions(), and the macros at the end send the usual calls
// (`SDL_GetError()`) through it, so call sites read as plain SDL. A function missing from the
// lists fails to link (nothing provides the symbol): add it to the list and to the macros.
// Calling any of them before Open has succeeded is a bug (a null pointer).
//
// The web build links SDL into the module: there the calls are direct and Open always succeeds.

#include <SDL.h>

#include <string>

// Every SDL function the engine calls, including those that SDL's own macros expand to.
#define TUNNIX_SDL_FUNCTIONS(X)                                                                    \
    X(SDL_CloseAudioDevice) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_CreateWindow) X(SDL_Delay) \
    X(SDL_DestroyWindow) X(SDL_FreeSurface) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext)        \
    X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) X(SDL_GL_SetAttribute)                      \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GameControllerClose)                      \
    X(SDL_GameControllerGetAttached) X(SDL_GameControllerHasRumble) X(SDL_GameControllerName)      \
    X(SDL_GameControllerOpen) X(SDL_GameControllerRumble) X(SDL_GetBasePath)                       \
    X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayUsableBounds) X(SDL_GetError)                     \
    X(SDL_GetNumVideoDisplays) X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency)         \
    X(SDL_GetWindowFlags) X(SDL_GetWindowPosition) X(SDL_GetWindowSize) X(SDL_InitSubSystem)       \
    X(SDL_IsGameController) X(SDL_LockAudioDevice) X(SDL_NumJoysticks) X(SDL_OpenAudioDevice)      \
    X(SDL_PauseAudioDevice) X(SDL_PollEvent) X(SDL_QuitSubSystem) X(SDL_SetHint)                   \
    X(SDL_SetWindowFullscreen) X(SDL_SetWindowIcon) X(SDL_SetWindowPosition) X(SDL_ShowWindow)     \
    X(SDL_SetWindowSize) X(SDL_UnlockAudioDevice) X(SDL_WaitEventTimeout) X(SDL_free)

namespace engine {

/// The opened libraries' functions, by their SDL names.
struct SdlFunctions {
#define TUNNIX_SDL_POINTER(name) decltype(&::name) name = nullptr;
    TUNNIX_SDL_FUNCTIONS(TUNNIX_SDL_POINTER)
#undef TUNNIX_SDL_POINTER
};

class SdlLibrary {
public:
    /// Opens SDL2 the first time (later calls give the first answer at once). False, with
    /// `error` naming the library and what the loader said, when it or one of its functions is
    /// missing; the caller goes on without what SDL would have given (a window, sounds).
    static bool Open(std::string& error);

    /// The function table. One per process, as the loaded library is: filled by Open.
    static SdlFunctions& functions() { return functions_; }

private:
    static SdlFunctions functions_;
};

}  // namespace engine

// SdlLibrary.cpp fills the table by these names, so it sees them unredirected.
#if !defined(__EMSCRIPTEN__) && !defined(TUNNIX_SDL_NO_REDIRECT)
#define SDL_CreateRGBSurfaceWithFormatFrom (::engine::SdlLibrary::functions().SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateWindow (::engine::SdlLibrary::functions().SDL_CreateWindow)
#define SDL_Delay (::engine::SdlLibrary::functions().SDL_Delay)
#define SDL_DestroyWindow (::engine::SdlLibrary::functions().SDL_DestroyWindow)
#define SDL_FreeSurface (::engine::SdlLibrary::functions().SDL_FreeSurface)
#define SDL_GL_CreateContext (::engine::SdlLibrary::functions().SDL_GL_CreateContext)
#define SDL_GL_DeleteContext (::engine::SdlLibrary::functions().SDL_GL_DeleteContext)
#define SDL_GL_GetDrawableSize (::engine::SdlLibrary::functions().SDL_GL_GetDrawableSize)
#define SDL_GL_GetProcAddress (::engine::SdlLibrary::functions().SDL_GL_GetProcAddress)
#define SDL_GL_SetAttribute (::engine::SdlLibrary::functions().SDL_GL_SetAttribute)
#define SDL_GL_SetSwapInterval (::engine::SdlLibrary::functions().SDL_GL_SetSwapInterval)
#define SDL_GL_SwapWindow (::engine::SdlLibrary::functions().SDL_GL_SwapWindow)
#define SDL_GameControllerClose (::engine::SdlLibrary::functions().SDL_GameControllerClose)
#define SDL_GameControllerGetAttached (::engine::SdlLibrary::functions().SDL_GameControllerGetAttached)
#define SDL_GameControllerHasRumble (::engine::SdlLibrary::functions().SDL_GameControllerHasRumble)
#define SDL_GameControllerName (::engine::SdlLibrary::functions().SDL_GameControllerName)
#define SDL_GameControllerOpen (::engine::SdlLibrary::functions().SDL_GameControllerOpen)
#define SDL_GameControllerRumble (::engine::SdlLibrary::functions().SDL_GameControllerRumble)
#define SDL_GetBasePath (::engine::SdlLibrary::functions().SDL_GetBasePath)
#define SDL_GetCurrentVideoDriver (::engine::SdlLibrary::functions().SDL_GetCurrentVideoDriver)
#define SDL_GetDisplayUsableBounds (::engine::SdlLibrary::functions().SDL_GetDisplayUsableBounds)
#define SDL_GetError (::engine::SdlLibrary::functions().SDL_GetError)
#define SDL_GetNumVideoDisplays (::engine::SdlLibrary::functions().SDL_GetNumVideoDisplays)
#define SDL_GetPerformanceCounter (::engine::SdlLibrary::functions().SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::engine::SdlLibrary::functions().SDL_GetPerformanceFrequency)
#define SDL_GetWindowFlags (::engine::SdlLibrary::functions().SDL_GetWindowFlags)
#define SDL_GetWindowPosition (::engine::SdlLibrary::functions().SDL_GetWindowPosition)
#define SDL_GetWindowSize (::engine::SdlLibrary::functions().SDL_GetWindowSize)
#define SDL_InitSubSystem (::engine::SdlLibrary::functions().SDL_InitSubSystem)
#define SDL_IsGameController (::engine::SdlLibrary::functions().SDL_IsGameController)
#define SDL_NumJoysticks (::engine::SdlLibrary::functions().SDL_NumJoysticks)
#define SDL_PollEvent (::engine::SdlLibrary::functions().SDL_PollEvent)
#define SDL_QuitSubSystem (::engine::SdlLibrary::functions().SDL_QuitSubSystem)
#define SDL_SetHint (::engine::SdlLibrary::functions().SDL_SetHint)
#define SDL_SetWindowFullscreen (::engine::SdlLibrary::functions().SDL_SetWindowFullscreen)
#define SDL_SetWindowIcon (::engine::SdlLibrary::functions().SDL_SetWindowIcon)
#define SDL_SetWindowPosition (::engine::SdlLibrary::functions().SDL_SetWindowPosition)
#define SDL_ShowWindow (::engine::SdlLibrary::functions().SDL_ShowWindow)
#define SDL_SetWindowSize (::engine::SdlLibrary::functions().SDL_SetWindowSize)
#define SDL_WaitEventTimeout (::engine::SdlLibrary::functions().SDL_WaitEventTimeout)
#define SDL_free (::engine::SdlLibrary::functions().SDL_free)
#define SDL_OpenAudioDevice (::engine::SdlLibrary::functions().SDL_OpenAudioDevice)
#define SDL_CloseAudioDevice (::engine::SdlLibrary::functions().SDL_CloseAudioDevice)
#define SDL_PauseAudioDevice (::engine::SdlLibrary::functions().SDL_PauseAudioDevice)
#define SDL_LockAudioDevice (::engine::SdlLibrary::functions().SDL_LockAudioDevice)
#define SDL_UnlockAudioDevice (::engine::SdlLibrary::functions().SDL_UnlockAudioDevice)

#endif
