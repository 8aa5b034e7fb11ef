#include "engine/platform/Application.h"

#include "engine/base/Services.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/platform/Version.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

Application& Application::Get() {
    assert(Services::Instance && "Application::Get needs a running Engine");
    return *Services::Instance->app;
}

const char* Application::version() { return TUNNIX_VERSION; }

std::string Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tunnix";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tunnix";
    return ".tunnix";
}

const std::string& Application::persistentDataPath() {
    if (dataPath_.empty()) dataPath_ = DefaultDataPath();
    static const std::string none;
    if (dataPathFailed_) return none;
    if (!dataPathReady_) {
        std::error_code ec;
        std::filesystem::create_directories(dataPath_, ec);
        if (ec) {
            Log::Error("cannot create the data folder " + dataPath_ + ": " + ec.message());
            dataPathFailed_ = true;
            return none;
        }
        dataPathReady_ = true;
    }
    return dataPath_;
}

int Application::AddQuitListener(std::function<void()> listener) {
    quitListeners_.emplace_back(nextQuitListener_, std::move(listener));
    return nextQuitListener_++;
}

void Application::RemoveQuitListener(int id) {
    std::erase_if(quitListeners_, [id](const auto& p) { return p.first == id; });
}

void Application::NotifyQuitting() {
    auto listeners = quitListeners_;  // a listener may remove itself
    for (auto& [id, f] : listeners) f();
}

void Application::SetPaused(bool paused, const std::string& reason) {
    if (paused == paused_) return;
    paused_ = paused;
    // No frame runs while paused, so a resume carries the frame and game time of its pause; the
    // wall-clock seconds it lasted tell a held pause from a flicker.
    const auto now = std::chrono::steady_clock::now();
    if (paused) pausedAt_ = now;
    if (Services::Instance && Services::Instance->trace) {
        nlohmann::json fields = {{"reason", reason}};
        if (!paused) fields["seconds"] = std::round(std::chrono::duration<double>(now - pausedAt_).count() * 1000.0) / 1000.0;
        Services::Instance->trace->Record("app", paused ? "pause" : "resume", fields);
    }
    auto listeners = pauseListeners_;  // a listener may remove itself
    for (auto& [id, f] : listeners) f(paused);
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    pauseListeners_.emplace_back(nextPauseListener_, std::move(listener));
    return nextPauseListener_++;
}

void Application::RemovePauseListener(int id) {
    std::erase_if(pauseListeners_, [id](const auto& p) { return p.first == id; });
}

void Application::OpenURL(const std::string& url) {
    ReapLinkOpeners();
    const bool allowed = url.starts_with("https://") || url.starts_with("http://");
    if (Services::Instance) {
        nlohmann::json fields = {{"url", url}};
        if (!allowed) fields["refused"] = true;
        Services::Instance->trace->Record("link", url, fields);
    }
    if (!allowed) {
        Log::Error("refused to open link \"" + url + "\": only http and https links are opened");
        return;
    }
    if (headless_) return;
#if defined(__EMSCRIPTEN__)
    BrowserPage::OpenLink(url);  // a new tab; the page stays where it is
#else
    // The opener gets /dev/null for all three standard streams: whatever it prints must not land
    // in the game's own output (a `--trace -` stays valid JSON lines).
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp passes the URL as a single argument: nothing in it reaches a shell.
    pid_t pid;
    char arg0[] = "xdg-open";
    std::string copy = url;
    char* argv[] = {arg0, copy.data(), nullptr};
    const int failed = posix_spawnp(&pid, "xdg-open", &streams, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&streams);
    if (failed != 0) {
        Log::Error("cannot open link " + url + ": xdg-open is not available");
        return;
    }
    // Never waited for here: a slow browser start must not stall the frame loop. The frame loop
    // reaps it once it has ended.
    linkOpeners_.push_back(pid);
#endif
}

void Application::ReapLinkOpeners() {
#if !defined(__EMSCRIPTEN__)  // a browser's tabs are nobody's children
    std::erase_if(linkOpeners_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;  // ended, or not ours to wait for any more
    });
#endif
}

void Application::PersistData() { BrowserPage::PersistData(); }

}  // namespace engine
