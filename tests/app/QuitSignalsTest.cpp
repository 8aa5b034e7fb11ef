// The quit handler's two answers: a signal sent twice at once (as `timeout` sends it, to the
// command and then to its process group) is one request and still ends the run cleanly, while
// one sent later ends it at once. Each case runs in a child, since a real signal may end it.

#include "app/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Installs the handlers in a child, raises SIGTERM, waits `gapMs`, raises it again; the child
// exits 0 if it got through both with the first noted. Returns the child's wait status.
int RaiseTwice(int gapMs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        QuitSignals::Install();
        std::raise(SIGTERM);
        const timespec gap{gapMs / 1000, (gapMs % 1000) * 1'000'000L};
        nanosleep(&gap, nullptr);
        std::raise(SIGTERM);
        std::_Exit(QuitSignals::received() == SIGTERM ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(QuitSignals, ASecondSignalAtOnceIsTheSameRequestAndALaterOneEndsTheRun) {
    const int twiceAtOnce = RaiseTwice(0);
    EXPECT_TRUE(WIFEXITED(twiceAtOnce) && WEXITSTATUS(twiceAtOnce) == 0) << "status " << twiceAtOnce;
    const int secondLater = RaiseTwice(700);
    EXPECT_TRUE(WIFSIGNALED(secondLater) && WTERMSIG(secondLater) == SIGTERM) << "status " << secondLater;
}
