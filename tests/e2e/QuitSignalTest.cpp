// SIGTERM, SIGINT and SIGHUP end a run as a window close does: the claim just made (whose save
// is throttled) reaches the disk, the trace is complete, and the process ends by the signal.

#include "RunTunnix.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

// Starts tunnix with `args` (output to files in `dir`), under a CPU limit.
pid_t Start(const std::vector<std::string>& args, const TempDir& dir) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const rlimit cpu{60, 60};
    ::setrlimit(RLIMIT_CPU, &cpu);
    std::vector<std::string> all = {TUNNIX_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen((dir / "out").c_str(), "w", stdout);
    std::freopen((dir / "err").c_str(), "w", stderr);
    ::execv(TUNNIX_EXE, argv.data());
    std::_Exit(127);
}

// Waits until the file at `path` holds `text` or the process has ended; true when it holds it.
bool WaitForText(const std::string& path, const std::string& text, pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
        if (ReadFile(path).find(text) != std::string::npos) return true;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct SignalledRun {
    int status = 0;
    std::vector<nlohmann::json> trace;
    std::string err;
};

// Plays the script, and once the win is in the analytics file (written line by line, unlike the
// trace) and `settle` has passed, sends `sig`. The claim follows the win by a few dozen frames,
// a few milliseconds headless; the caller tells from the trace whether it came before the signal.
SignalledRun PlayAndSignal(int sig, std::chrono::milliseconds settle, const TempDir& dir) {
    const pid_t pid = Start({"--headless", "--data-dir", dir / "data", "--input", dir / "input.txt", "--trace",
                             dir / "trace.jsonl"},
                            dir);
    SignalledRun r;
    if (pid <= 0) return r;
    if (WaitForText(dir / "data/analytics.jsonl", "\"Complete\"", pid)) std::this_thread::sleep_for(settle);
    ::kill(pid, sig);
    ::waitpid(pid, &r.status, 0);
    r.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    r.err = ReadFile(dir / "err");
    return r;
}

}  // namespace

// Pixels at 1080 x 1920: start the level, open the debug console (eleven taps in the top-left
// corner), win, close it, claim the reward. Then the start screen waits: nothing else saves.
std::string WinAndClaimScript() {
    std::string script;
    int frame = 10;
    auto tap = [&](const char* where, int gap) {
        script += std::to_string(frame) + " down 0 " + where + "\n" + std::to_string(frame + 1) + " up 0 " + where + "\n";
        frame += gap;
    };
    tap("540 1100", 20);
    for (int i = 0; i < 11; ++i) tap("60 1860", 3);
    tap("320 260", 10);
    tap("540 440", 30);
    tap("540 400", 3);
    return script;
}

TEST(QuitSignals, ASignalAfterAClaimFlushesTheSaveAndEndsTheRunByThatSignal) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        int64_t coins = -1;
        bool sawNotice = false;
        std::unique_ptr<TempDir> dir;
        SignalledRun r;
        // No --frames: only the signal ends the run. A signal that beat the claim is tried again later.
        for (int settle = 100; coins < 0 && settle <= 6400; settle *= 4) {
            dir = std::make_unique<TempDir>();
            dir->Write("input.txt", WinAndClaimScript());
            r = PlayAndSignal(sig, std::chrono::milliseconds(settle), *dir);
            for (const auto& line : r.trace) {
                if (line["kind"] == "coins" && line["name"] == "collect") coins = line["after"];
                if (line["kind"] == "log" &&
                    line["text"] == "signal " + std::to_string(sig) + " received: the run ends as a window close does")
                    sawNotice = true;
            }
        }
        ASSERT_GT(coins, 0) << "no claim before the signal\n" << r.err;
        EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig) << "status " << r.status << "\n" << r.err;
        EXPECT_TRUE(sawNotice);
        // The claim came within the throttle of the win's save: only the flush at the end wrote it.
        const Vorrel::SaveContainer saved = SavedRecord(*dir / "data");
        EXPECT_EQ(saved.progression.coins, coins) << "the claim was lost";
        EXPECT_EQ(saved.progression.level, 2);
    }
}
