/*
 * Routes a line from the static Log to the running engine's Logger, which prints it according to
 * its echo flags and then calls the listeners in the order they were added.
 */
#include "engine/platform/Log.h"

#include "engine/base/Services.h"

#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

static void PrintLine(LogLevel level, std::string_view text) {
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), int(text.size()), text.data());
}

void Logger::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info ? echoInfo : echoProblems) PrintLine(level, text);
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(level, text);
}

int Logger::AddListener(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void Logger::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Log::Write(LogLevel level, std::string_view text) {
    // Without Services there is no Logger to ask, so info lines are dropped here.
    if (Services::Instance) Services::Instance->log->Write(level, text);
    else if (level != LogLevel::Info) PrintLine(level, text);
}

}  // namespace engine
