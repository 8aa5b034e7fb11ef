#pragma once
// Log: the engine's info, warning and error log. Warnings and errors go to stderr; every line
// goes to the listeners (the trace, tests' recorders). With no engine running, lines go to stderr.

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

class Logger {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;
    void Write(LogLevel level, std::string_view text);
    /// Returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    /// Also print info lines on stderr (off by default: info is for the trace).
    bool echoInfo = false;
    /// Print warnings and errors on stderr (tests that expect errors turn this off).
    bool echoProblems = true;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// The log of the running engine.
struct Log {
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
