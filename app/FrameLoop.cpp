#include "app/FrameLoop.h"

#include "app/ContentErrorScreen.h"
#include "app/ExitCode.h"
#include "app/QuitSignals.h"
#include "engine/text/FontLibrary.h"

#include <cstdio>
#include <thread>

namespace {

// A text's new glyphs take about a millisecond each on a software rasteriser: two texts keep a
// frame within its budget and still have every text of the language ready within seconds.
constexpr size_t kPrewarmTextsPerFrame = 2;
// The boot frame and the first picture of the game come first: glyphs they do not show wait.
constexpr long kFramesBeforePrewarm = 2;

}  // namespace

FrameLoop::FrameLoop(engine::Engine& e, const Options& o, engine::Window* window, engine::RenderSystem& renderer,
                     LevelWatch* watch)
    : e_(e), o_(o), window_(window), renderer_(renderer), watch_(watch) {}

bool FrameLoop::Step() { return window_ ? StepWindowed() : StepHeadless(); }

bool FrameLoop::StepHeadless() {
    if (o_.frames && headlessFrames_ >= *o_.frames) return false;
    if (watch_) {
        // Watching, frames keep to real time (game time still steps exactly a frame), so that the
        // designer's saves land between frames instead of after a run that took no time at all.
        if (!started_) due_ = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(due_);
        due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(e_.time().headlessStep()));
        watch_->Poll();
    }
    started_ = true;
    ++headlessFrames_;
    e_.StepHeadless();
    if (!e_.scenes().failedLoad().empty()) {
        // A scene the game needs did not load: headless, the run is over (the errors are in the log).
        code_ = Code(ExitCode::ContentError);
        std::fprintf(stderr, "tunnix: a scene the game needs has content errors (%s); exit %d\n",
                     e_.scenes().failedLoad().substr(0, e_.scenes().failedLoad().find(':')).c_str(), code_);
        return false;
    }
    return !(e_.app().quitRequested() || e_.trace().failed() || QuitSignals::received());
}

bool FrameLoop::RunEnds() const {
    return e_.app().quitRequested() || (o_.frames && e_.time().frameCount() >= *o_.frames);
}

bool FrameLoop::StepWindowed() {
    engine::Window& window = *window_;
    if (!started_) {
        window.Pace(0);
        started_ = true;
    }
    if (RunEnds()) return false;
    if (e_.app().isPaused()) {  // no frames run: wait for the window to come back
        window.WaitWhilePaused(e_.input());
        return !(window.closeRequested() || QuitSignals::received());
    }
    double dt = window.Pace(e_.time().targetFrameRate() > 0 ? e_.time().targetFrameRate() : 0);
    window.Fit();
    renderer_.SetWindowPicture(window.picture(), window.drawableWidth(), window.drawableHeight());
    if (watch_) watch_->Poll();
    e_.Step(dt);  // the render phase draws into the window
    window.Present();
    // Glyphs of texts not shown yet, a few a frame once the frame is out; none after the last.
    if (e_.time().frameCount() >= kFramesBeforePrewarm && !RunEnds())
        e_.Module<engine::FontLibrary>().PrewarmSome(kPrewarmTextsPerFrame);
    if (!errorScreen_ && !e_.scenes().failedLoad().empty()) {
        // Shown from the next frame on, in place of a world that would stay empty.
        ContentErrorScreen::Show(e_, e_.scenes().failedLoad().substr(e_.scenes().failedLoad().find(": ") + 2));
        errorScreen_ = true;
        code_ = Code(ExitCode::ContentError);
    }
    if (window.closeRequested() || e_.trace().failed() || QuitSignals::received()) e_.app().Quit();
    return true;
}
