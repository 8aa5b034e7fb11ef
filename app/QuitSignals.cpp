#include "app/QuitSignals.h"

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void NoteSignal(int sig) { gReceived = sig; }

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // One signal asks for a clean end; the next one finds the default action back and ends it.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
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
