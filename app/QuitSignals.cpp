#include "app/QuitSignals.h"

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

volatile std::sig_atomic_t gReceived = 0;
timespec gFirstAt{};  // when the first signal came; written before gReceived is set

// A second signal this soon after the first is the same request: `timeout`, for one, sends its
// signal to the command and then to the command's process group, so the game gets it twice.
constexpr long kSameRequestNanoseconds = 500'000'000;

long NanosecondsSince(const timespec& then, const timespec& now) {
    return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

extern "C" void NoteSignal(int sig) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    if (gReceived == 0) {
        gFirstAt = now;
        gReceived = sig;
        return;
    }
    if (NanosecondsSince(gFirstAt, now) < kSameRequestNanoseconds) return;
    std::signal(sig, SIG_DFL);  // a later one: the default action, at once
    std::raise(sig);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    // One signal asks for a clean end; a later one ends the run at once. The handler runs with
    // all three blocked, so two at the same moment cannot both see themselves as the first.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

int QuitSignals::received() { return gReceived; }

void QuitSignals::Reraise() {
    const int sig = gReceived;
    if (sig == 0) return;
    std::fflush(nullptr);  // the default action ends the process without flushing its streams
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
