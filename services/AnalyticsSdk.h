#pragma once
// AnalyticsSdk: the analytics service the game reports to. The local backend appends every event
// as one JSON line to analytics.jsonl in the persistent data folder and to the trace; tests put a
// recording backend in its place.

#include <string>

namespace Vorrel::Analytics {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression, int score) = 0;
    virtual void DesignEvent(const std::string& eventName) = 0;

    /// The backend in use: the one set with SetInstance, else the local backend.
    static AnalyticsSdk& Instance();
    /// Puts `sdk` in place of the local backend (null restores it). The caller keeps ownership.
    static void SetInstance(AnalyticsSdk* sdk);
};

/// Writes events to analytics.jsonl in the data folder and to the trace. A failed append (a full
/// disk) is one warning until appending works again; a line cut short by one is left alone and
/// the next event starts on a fresh line.
class LocalAnalyticsSdk final : public AnalyticsSdk {
public:
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression, int score) override;
    void DesignEvent(const std::string& eventName) override;
    bool initialized() const { return initialized_; }

private:
    void Send(const char* kind, const std::string& name, const char* status, const int* score);
    static bool AppendLine(const std::string& path, const std::string& text, std::string& error);
    bool initialized_ = false;
    bool writeFailed_ = false;
};

}  // namespace Vorrel::Analytics
