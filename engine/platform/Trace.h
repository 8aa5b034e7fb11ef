#pragma once
// Trace: the machine-readable record of a run, one JSON object a line:
//   {"frame":N,"time":T,"kind":K,"name":S, ...fields}
// `time` is game time in seconds. Kinds in use: log, scene, hub, analytics, haptic, sound, save,
// screen, link, input, level, player, camera, app (pause and resume). Writing is off until
// Open() succeeds.

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Trace {
public:
    ~Trace();
    /// Opens `path` for writing ("-" is stdout). Returns false with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    /// Flushes and closes the file. A write, flush or close that fails (a full disk) marks the
    /// trace failed; writing stops there, since a trace with lines missing is no record.
    void Close();
    /// Writes the buffered lines through now, so that a reader following the file sees them; a
    /// failed write marks the trace failed as in Close().
    void Flush();
    bool enabled() const { return file_ != nullptr; }
    /// Someone reads the records (a file or a listener): callers build costly fields only then.
    bool wanted() const { return enabled() || bool(listener); }
    /// Whether a write failed; the run should end and report writeError().
    bool failed() const { return !writeError_.empty(); }
    /// "cannot write trace file t.jsonl: No space left on device"; empty while all is well.
    const std::string& writeError() const { return writeError_; }

    /// Writes one record; `fields` (an object) is merged after the fixed keys.
    void Record(std::string_view kind, std::string_view name, const nlohmann::json& fields = nullptr);
    /// Frame and game time stamped on the records that follow.
    void SetClock(long frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    /// Records written so far (tests).
    long count() const { return count_; }
    /// Listens to every record (tests and tools); set to empty to stop.
    std::function<void(const nlohmann::json&)> listener;

private:
    void Failed(int error);

    FILE* file_ = nullptr;
    std::string path_;
    std::string writeError_;
    bool ownsFile_ = false;
    long frame_ = 0;
    double time_ = 0.0;
    long count_ = 0;
};

}  // namespace engine
