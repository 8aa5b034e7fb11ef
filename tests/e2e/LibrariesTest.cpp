// What a run loads: the window, sound and OpenGL libraries (SDL and everything it links, libGL,
// libEGL) are opened only when a run needs them, and the text libraries (FreeType, HarfBuzz, ICU)
// when text is first laid out. A plain headless run, the common case of every test and tool,
// loads no window, sound or OpenGL library; a screenshot opens OpenGL and still no SDL; --version
// loads none of them. The dynamic loader's own report (LD_DEBUG=libs) lists every library a run
// initialised, dlopen included.

#include "RunTunnix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

namespace {

/// The file names of the libraries a run of `tunnix ARGS...` initialised.
std::set<std::string> LoadedLibraries(const std::vector<std::string>& args) {
    setenv("LD_DEBUG", "libs", 1);
    RunResult r = RunTunnix(args);
    unsetenv("LD_DEBUG");
    EXPECT_EQ(r.code, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    std::set<std::string> names;
    static const std::regex init(R"(calling init: (\S+))");
    for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), init); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1];
        names.insert(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}

bool Loads(const std::set<std::string>& names, const std::string& prefix) {
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

// Libraries of a window (SDL and the display clients it links), of sound and of OpenGL. Mesa's
// EGL links the display clients too, so a screenshot may bring those but never SDL.
const char* const kSdl[] = {"libSDL2-2.0.so", "libSDL2_mixer"};
const char* const kWindow[] = {"libSDL2-2.0.so", "libSDL2_mixer", "libX11.so", "libwayland-client.so"};
const char* const kSound[] = {"libasound.so", "libpulse.so"};
const char* const kGl[] = {"libGL.so", "libEGL.so", "libGLX", "libGLdispatch", "libOSMesa"};
// The text libraries and what they link; opened when text is first laid out.
const char* const kText[] = {"libfreetype.so", "libharfbuzz.so", "libicuuc.so", "libicudata.so", "libglib-2.0.so",
                             "libgraphite2.so", "libpng16.so", "libbrotlidec.so"};
// Linked from their static archives: no run loads them.
const char* const kArchived[] = {"libpugixml.so", "libz.so"};

}  // namespace

TEST(Libraries, AHeadlessRunLoadsNoWindowSoundOrGlLibraryAndAScreenshotOnlyGl) {
    TempDir dir;
    const std::set<std::string> plain = LoadedLibraries({"--headless", "--frames", "3", "--data-dir", dir / "data"});
    ASSERT_TRUE(Loads(plain, "libharfbuzz.so")) << "the loader's report was not read";
    for (const char* lib : kWindow) EXPECT_FALSE(Loads(plain, lib)) << lib;
    for (const char* lib : kSound) EXPECT_FALSE(Loads(plain, lib)) << lib;
    for (const char* lib : kGl) EXPECT_FALSE(Loads(plain, lib)) << lib;

    const std::set<std::string> shot = LoadedLibraries(
        {"--headless", "--frames", "3", "--data-dir", dir / "data", "--screenshot", "3:" + dir / "shot.png"});
    EXPECT_TRUE(Loads(shot, "libEGL.so")) << "offscreen drawing opens EGL when a screenshot is due";
    for (const char* lib : kSdl) EXPECT_FALSE(Loads(shot, lib)) << lib;
    for (const char* lib : kSound) EXPECT_FALSE(Loads(shot, lib)) << lib;

    const std::set<std::string> version = LoadedLibraries({"--version"});
    ASSERT_TRUE(Loads(version, "libc.so")) << "the loader's report was not read";
    for (const char* lib : kWindow) EXPECT_FALSE(Loads(version, lib)) << lib;
    for (const char* lib : kSound) EXPECT_FALSE(Loads(version, lib)) << lib;
    for (const char* lib : kGl) EXPECT_FALSE(Loads(version, lib)) << lib;
    for (const char* lib : kText) EXPECT_FALSE(Loads(version, lib)) << lib << ": --version lays out no text";
    for (const char* lib : kArchived) EXPECT_FALSE(Loads(version, lib)) << lib;
}

// A library that is there but cannot be loaded (here a broken file of its name, found first on
// LD_LIBRARY_PATH) is said once, naming it, and the run ends with the code of what it could not
// do, or goes on without it: it never crashes, and a font file is not blamed for it.
TEST(Libraries, OneThatCannotBeLoadedIsNamedOnceAndTheRunEndsWithItsCodeOrGoesOn) {
    struct Case {
        const char* library;
        std::vector<std::string> args;
        ExitCode code;
        const char* said;
    } cases[] = {
        {"libfreetype.so.6", {"--headless", "--frames", "3"}, ExitCode::Ok,
         "error: no text can be shown: cannot load libfreetype.so.6 ("},
        {"libEGL.so.1", {"--headless", "--frames", "3", "--screenshot", "3:shot.png"}, ExitCode::ImageNotWritten,
         "Screenshots are off: cannot load libEGL.so.1 ("},
        // SDL_VIDEODRIVER stands in for a display: the library fails before any driver is asked.
        {"libSDL2-2.0.so.0", {"--frames", "3"}, ExitCode::NoWindow,
         "tunnix: cannot open a window (cannot load libSDL2-2.0.so.0 ("},
    };
    const char* before = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        TempDir dir;
        dir.Write(c.library, "");  // an empty file: not a library
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "3:shot.png") a = "3:" + dir / "shot.png";
        args.insert(args.end(), {"--data-dir", dir / "data"});
        setenv("LD_LIBRARY_PATH", dir.path.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const RunResult r = RunTunnix(args);
        unsetenv("SDL_VIDEODRIVER");
        if (before) setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
        else unsetenv("LD_LIBRARY_PATH");
        EXPECT_EQ(r.code, Code(c.code)) << r.err;
        const size_t at = r.err.find(c.said);
        EXPECT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.said, at + 1), std::string::npos) << "said once: " << r.err;
        EXPECT_EQ(r.err.find("could not be opened"), std::string::npos) << "no font file is blamed: " << r.err;
    }
}
