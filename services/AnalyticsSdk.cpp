#include "services/AnalyticsSdk.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

#include <cstdio>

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
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    } else {
        engine::Log::Warning("analytics: cannot append to " + path);
    }
}

}  // namespace Vorrel::Analytics
