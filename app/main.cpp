// tunnix: the game's executable. It reads the command line, sets up the engine and the game, and
// runs the frame loop in a window or headless.
//
// Exit codes: app/ExitCode.h. A trace that cannot be written ends the run at the frame the write
// failed.

#include "app/Autoplay.h"
#include "app/ContentErrorScreen.h"
#include "app/ContentLocation.h"
#include "app/ContentTools.h"
#include "app/ExitCode.h"
#include "app/FrameLoop.h"
#include "app/GenerateCommand.h"
#include "app/LevelSheet.h"
#include "app/LevelWatch.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "app/SolveCommand.h"
#include "app/GameSetup.h"
#include "core/SaveManager.h"
#include "engine/content/AssetCache.h"
#include "engine/input/InputScript.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#if defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace {

/// The window's place last time, from the data folder; a damaged file is reported and ignored.
std::optional<engine::WindowPlacement> LoadPlacement(engine::Engine& e) {
    const std::string& folder = e.app().persistentDataPath();
    if (folder.empty()) return std::nullopt;
    engine::WindowPlacement p;
    std::string error;
    if (engine::WindowPlacement::Load(folder + "/" + engine::WindowPlacement::kFileName, p, error)) return p;
    if (!error.empty()) engine::Log::Warning(error + " (the window opens at its default place)");
    return std::nullopt;
}

void SavePlacement(engine::Engine& e, const engine::Window& window) {
    const std::string& folder = e.app().persistentDataPath();
    std::string error;
    if (!folder.empty() && !window.placement().Save(folder + "/" + engine::WindowPlacement::kFileName, error))
        engine::Log::Warning("The window's place was not kept: " + error + ".");
}

/// Ends a game run once everything it writes is written (save, trace, window place): tearing the
/// world down object by object would take longer than the run's first frame, and the system takes
/// the memory back whole. Builds with AddressSanitizer tear down as usual, so leaks still show.
int EndRun(int code) {
#if defined(__SANITIZE_ADDRESS__)
    return code;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return code;
#endif
#endif
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

static int RunGame(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        // A page shows the error output's last lines: there the message stands alone.
        std::fprintf(stderr, "tunnix: %s\n%s", error.c_str(), engine::BrowserPage::active() ? "" : Usage().c_str());
        return Code(ExitCode::BadUsage);
    }
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return Code(ExitCode::Ok);
    }
    if (o.version) {
        std::printf("tunnix %s\n", engine::Application::version());
        return Code(ExitCode::Ok);
    }
    if (!o.solveFile.empty()) return SolveLevel(o.solveFile, o.emitInput, o.width, o.height);
    const ContentSearch search = ContentSearch::ForThisProcess(o.contentDir);
    ContentLocation content = FindContent(search);
    if (!content.found()) {
        std::fprintf(stderr, "tunnix: %s\n", content.error.c_str());
        return Code(ExitCode::ContentError);
    }
    o.contentDir = content.folder;
#if defined(__EMSCRIPTEN__)
    // A page has no working folder of its own: files named in its query string are the content's.
    if (chdir(o.contentDir.c_str()) != 0) std::fprintf(stderr, "tunnix: cannot enter %s\n", o.contentDir.c_str());
#endif
    // Messages name a folder the user gave as given; the one found by the search is "content".
    const std::string shownAs = ContentShownAs(search, content);
    // The files the game keeps in its data folder (the save and its copies, analytics, the window's place).
    static constexpr std::string_view kDataFiles[] = {Vorrel::SaveManager::filename, "analytics.jsonl",
                                                      engine::WindowPlacement::kFileName};
    if (!CheckTraceTarget(o, o.dataDir.empty() ? engine::Application::DefaultDataPath() : o.dataDir, kDataFiles,
                          o.contentDir, error)) {
        std::fprintf(stderr, "tunnix: %s\n", error.c_str());
        return Code(ExitCode::BadUsage);
    }
    if (o.checkContent) return CheckContent(o.contentDir, shownAs);
    if (!o.generateDir.empty()) return GenerateLevels(o, o.contentDir, shownAs);
    if (!o.levelSheet.empty()) return LevelSheet::Draw(o, o.contentDir, shownAs);
    if (!o.dumpScene.empty()) return DumpScene(o.contentDir, o.dumpScene, shownAs);
    if (!o.headless && !o.sizeGiven) {
        o.width = 540;
        o.height = 960;
    }

    engine::InputScript script;
    if (!o.inputFile.empty() && !script.Load(o.inputFile, error)) {
        std::fprintf(stderr, "tunnix: %s\n", error.c_str());
        return Code(ExitCode::BadUsage);
    }

    engine::Engine e;
    // A run plays one level or a few: each is built when it is first played.
    e.Module<engine::AssetCache>().SetTemplatesOnFirstUse(true);
    if (!o.traceFile.empty() && !e.trace().Open(o.traceFile, error)) {
        std::fprintf(stderr, "tunnix: %s\n", error.c_str());
        return Code(ExitCode::BadUsage);
    }
    e.random().InitState(o.seed);
    e.app().SetHeadless(o.headless);
    if (!o.dataDir.empty()) e.app().SetPersistentDataPath(o.dataDir);
    // In a browser the data folder lives in IndexedDB, read in before the game starts (below).
    if (engine::BrowserPage::active() && !e.app().persistentDataPath().empty())
        engine::BrowserPage::MountData(e.app().persistentDataPath());
    e.app().languageOverride = o.language;
    e.app().screenWidth = o.width;
    e.app().screenHeight = o.height;
    if (o.safeAreaGiven) {
        e.app().safeInsets = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
        e.app().safeInsetsGiven = true;
    }

    auto traceInput = [&e](const engine::InputEvent& ev) {
        nlohmann::json f;
        if (ev.verb == engine::InputVerb::Key) f["key"] = engine::KeyName(ev.key);
        else f = {{"finger", ev.finger}, {"x", ev.position.x}, {"y", ev.position.y}};
        static const char* verbs[] = {"down", "move", "up", "cancel", "key"};
        e.trace().Record("input", verbs[int(ev.verb)], f);
    };
    // The samples a pixel are chosen before the window opens (its framebuffer is made with them).
    GameSetup game;
    game.Prepare(e, o.contentDir, shownAs);
    const int msaa = o.msaa ? *o.msaa : GameSetup::MsaaSetting(e);
    std::unique_ptr<engine::Window> window;
    if (o.headless) {
        script.onEvent = traceInput;
        e.SetInputBackend(&script);
    } else {
        window = std::make_unique<engine::Window>(e.app());
        engine::WindowSettings settings;
        settings.width = settings.pictureWidth = o.width;
        settings.height = settings.pictureHeight = o.height;
        settings.placement = LoadPlacement(e);
        settings.keepPlacementSize = !o.sizeGiven;
        settings.iconFile = o.contentDir + "/sprites/tunnix.png";
        settings.msaa = msaa;
        settings.pageInsets = !o.safeAreaGiven;  // the option wins over the browser page's insets
        if (!window->Open(settings, error)) {
            std::fprintf(stderr, "tunnix: %s\n", error.c_str());
            return Code(ExitCode::NoWindow);
        }
        if (!o.traceFile.empty()) window->SetInputListener(traceInput);
        e.SetInputBackend(window.get());
    }

    // The renderer draws in the window; headless it makes an offscreen context only if a
    // screenshot is due, so plain headless runs never touch OpenGL.
    auto& renderer = e.Module<engine::RenderSystem>();
    renderer.clearColor = GameSetup::BackgroundColour();
    for (const Options::Screenshot& s : o.screenshots) renderer.RequestScreenshot(s.frame, s.file);
    renderer.SetStatsTrace(o.renderStats || (window && !o.traceFile.empty()));
    renderer.cullingEnabled = !o.noCulling;
    renderer.msaa = msaa;
    if (window && !renderer.UseCurrentContext(error)) {
        std::fprintf(stderr, "tunnix: cannot draw in the window (%s); use --headless to run without one\n",
                     error.c_str());
        return Code(ExitCode::NoWindow);
    }

    // The bot plays through the input backend, after the window's own events.
    std::unique_ptr<Autoplay> autoplay;
    if (o.autoplay) {
        autoplay = std::make_unique<Autoplay>(e, o.autoplay, o.width, o.height, !o.frames);
        if (window) autoplay->SetPlatform(window.get());
        autoplay->onEvent = traceInput;
        if (o.traceFile != "-") autoplay->SetProgressOutput(stdout);
        e.SetInputBackend(autoplay.get());
    }

#if !defined(__EMSCRIPTEN__)
    if (!game.Install(e, o.scene, o.contentDir, o.levelFile)) return Code(ExitCode::ContentError);
#endif

    std::unique_ptr<LevelWatch> watch;
    if (o.watch && engine::FileWatcher::Supported()) watch = std::make_unique<LevelWatch>(e);
    else if (o.watch)
        std::fprintf(stderr, "tunnix: --watch is ignored: this build cannot watch files (in a browser, reload the "
                             "page after changing a level)\n");
    QuitSignals::Install();  // a signal from here on ends the run as a window close does
    FrameLoop loop(e, o, window.get(), renderer, watch.get());
    // What the run writes once its frames are over; the exit code.
    auto finish = [&](int code) {
        if (QuitSignals::received())
            engine::Log::Info("signal " + std::to_string(QuitSignals::received()) + " received: the run ends as a window close does");
        if (autoplay && code == 0) {
            if (autoplay->exitCode() != 0) {
                std::fprintf(stderr, "tunnix: autoplay: %s; exit %d\n", autoplay->message().c_str(), autoplay->exitCode());
                code = autoplay->exitCode();
            } else if (autoplay->levelsDone() < autoplay->levelsAsked() && !e.app().quitRequested()) {
                std::fprintf(stderr, "tunnix: autoplay: the run ended at frame %ld after %d of %d levels (--frames)\n",
                             e.time().frameCount(), autoplay->levelsDone(), autoplay->levelsAsked());
            }
        }
        e.Quitting();  // the game saves
        if (window) SavePlacement(e, *window);
        if (window) renderer.ReleaseContext();
        e.trace().Close();
        if (e.trace().failed()) {
            std::fprintf(stderr, "tunnix: %s\n", e.trace().writeError().c_str());
            return Code(ExitCode::TraceNotWritten);
        }
        const int missing = int(o.screenshots.size()) - renderer.screenshotsWritten();
        if (code == 0 && missing > 0) {
            std::fprintf(stderr, "tunnix: %d of %d screenshots were not written (run ended at frame %ld, or see the log)\n",
                         missing, int(o.screenshots.size()), e.time().frameCount());
            code = Code(ExitCode::ImageNotWritten);
        }
        QuitSignals::Reraise();  // after the save and the trace: the sender sees its signal obeyed
        return code;
    };
#if defined(__EMSCRIPTEN__)
    // The page runs a frame per animation frame; main's locals stay alive meanwhile (this call
    // does not return here), and the process ends with the run. The game starts once its data
    // folder has been read from IndexedDB.
    bool installed = false;
    int installFailure = 0;
    engine::BrowserPage::RunFrames(
        [&] {
            if (installed) return loop.Step();
            if (!engine::BrowserPage::DataReady()) return true;
            installed = true;
            if (game.Install(e, o.scene, o.contentDir, o.levelFile)) return true;
            installFailure = Code(ExitCode::ContentError);
            return false;
        },
        o.headless, [&] { return installFailure ? installFailure : finish(loop.exitCode()); });
#endif
    while (loop.Step()) {
    }
    return EndRun(finish(loop.exitCode()));
}

int main(int argc, char** argv) {
    const int code = RunGame(argc, argv);
#if defined(__EMSCRIPTEN__)
    // A page's main returning leaves the runtime up: the page learns the code (and shows the
    // message of a bad option) only from an exit.
    std::fflush(nullptr);
    engine::BrowserPage::Exit(code);
#endif
    return code;
}
