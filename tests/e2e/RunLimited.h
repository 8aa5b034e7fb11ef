#pragma once
// Runs tunnix under resource limits, so that a regression to unbounded time or memory fails
// the test at once instead of holding CI: the CPU seconds always, the address space except
// under AddressSanitizer (which reserves terabytes of it up front).

#include "RunTunnix.h"

#include <string>
#include <vector>

struct RunLimits {
    int cpuSeconds = 20;
    long long addressBytes = 1LL << 30;
};

inline RunResult RunTunnixLimited(const std::vector<std::string>& args, RunLimits limits = {}) {
    std::vector<std::string> all;
#if defined(__SANITIZE_ADDRESS__)
    limits.addressBytes = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    limits.addressBytes = 0;
#endif
#endif
    std::string prefix = "--cpu=" + std::to_string(limits.cpuSeconds);
    if (limits.addressBytes > 0) prefix += " --as=" + std::to_string(limits.addressBytes);
    TempDir tmp;
    std::string cmd = "prlimit " + prefix + " -- " + ShellQuote(TUNNIX_EXE);
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(tmp / "out") + " 2>" + ShellQuote(tmp / "err") + " </dev/null";
    const int status = std::system(cmd.c_str());
    RunResult r;
    // A process killed by its limit (SIGXCPU, SIGKILL, an abort on a failed allocation) reads -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(tmp / "out");
    r.err = ReadFile(tmp / "err");
    return r;
}
