#include "services/AnalyticsSdk.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Vorrel::Analytics {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

namespace {
AnalyticsSdk* g_override = nullptr;
}

AnalyticsSdk& AnalyticsSdk::Instance() {
    static LocalAnalyticsSdk local;
    return g_override ? *g_override : local;
}

void AnalyticsSdk::SetInstance(AnalyticsSdk* sdk) { g_override = sdk; }

void LocalAnalyticsSdk::Initialize() { initialized_ = true; }

void LocalAnalyticsSdk::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Send("progression", progression, ProgressionStatusName(status), nullptr);
}

void LocalAnalyticsSdk::ProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    Send("progression", progression, ProgressionStatusName(status), &score);
}

void LocalAnalyticsSdk::DesignEvent(const std::string& eventName) { Send("design", eventName, nullptr, nullptr); }

void LocalAnalyticsSdk::Send(const char* kind, const std::string& name, const char* status, const int* score) {
    engine::Engine* e = engine::Engine::Instance;
    if (!e) return;
    // "event" rather than "kind": the trace's own "kind" of this line is "analytics".
    nlohmann::json fields = {{"event", kind}};
    if (status) fields["status"] = status;
    if (std::string_view(kind) == "progression") fields["progression"] = name;
    if (score) fields["score"] = *score;
    e->trace().Record("analytics", name, fields);

    const std::string& folder = e->app().persistentDataPath();
    if (folder.empty()) return;
    const std::string path = folder + "/analytics.jsonl";
    nlohmann::json line = fields;
    line["name"] = name;
    line["time"] = e->time().realtimeAsDouble();
    std::string error;
    if (!AppendLine(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error)) {
        // A full disk fails every event: one warning until a write works again.
        if (!writeFailed_) engine::Log::Warning("analytics: cannot append to " + path + ": " + error);
        writeFailed_ = true;
        return;
    }
    writeFailed_ = false;
}

// Appends `text` and a line break. A file whose last line was cut short (a full disk, a killed
// run) gets a line break first, so the cut line stays alone and every new line reads whole.
bool LocalAnalyticsSdk::AppendLine(const std::string& path, const std::string& text, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "a+b");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::string out;
    out.reserve(text.size() + 2);
    if (std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n') out += '\n';
    std::fseek(f, 0, SEEK_END);  // a stream read from must be positioned before it is written to
    out += text;
    out += '\n';
    errno = 0;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0;
    int saved = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) error = std::strerror(saved ? saved : EIO);
    return ok;
}

}  // namespace Vorrel::Analytics
