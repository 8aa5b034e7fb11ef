#pragma once
// Runs the windowed tunnix on a virtual X display of 1280x1024 of its own (Xvfb, Debian package
// xvfb, started by tests/e2e/OnVirtualDisplay.sh).

#include "RunTunnix.h"

#include <cstdlib>
#include <string>
#include <vector>

/// Why a windowed test skips on a machine without Xvfb.
inline constexpr const char* kNoVirtualDisplay =
    "Xvfb is not installed (Debian package xvfb): no display to open a window on";

inline bool HasVirtualDisplay() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

/// The shell words that run a command on a virtual display of its own (see the script).
inline std::string OnVirtualDisplay(const std::string& screen = "1280x1024x24") {
    return "sh " + ShellQuote(TUNNIX_SOURCE_DIR "/tests/e2e/OnVirtualDisplay.sh") + " " + ShellQuote(screen);
}

/// The game's own exit code and output. With `limitSeconds` the game is stopped after that much
/// wall time (a start that blocks then fails the test instead of holding it).
inline RunResult RunInWindow(const std::vector<std::string>& args, int limitSeconds = 0) {
    TempDir tmp;
    // The display's own failures (it did not start) end with a status of their own, which could
    // be taken for the game's; the shell that runs the game writes the game's status down.
    const std::string code = tmp / "code";
    const std::string limit = limitSeconds > 0 ? "timeout " + std::to_string(limitSeconds) + " " : "";
    std::vector<std::string> all = {"sh", "-c", limit + "\"$0\" \"$@\"; echo $? >" + ShellQuote(code), TUNNIX_EXE};
    all.insert(all.end(), args.begin(), args.end());
    // Under AddressSanitizer leak reports are off for these runs: the virtual display's software
    // GL driver and SDL's D-Bus connection keep a few allocations to the end, and neither is ours.
    // Memory errors are still caught.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + OnVirtualDisplay();
    for (const auto& a : all) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(tmp / "out") + " 2>" + ShellQuote(tmp / "err") + " </dev/null";
    const int status = std::system(cmd.c_str());
    const std::string written = ReadFile(code);
    const int ran = written.empty() ? (WIFEXITED(status) ? WEXITSTATUS(status) : -1) : std::stoi(written);
    return {ran, ReadFile(tmp / "out"), ReadFile(tmp / "err")};
}
