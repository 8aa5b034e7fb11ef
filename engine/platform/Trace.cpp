/*
 * Turns each record into one JSON line, passes it to the listener and writes it to a file or
 * standard output. The first failed write, flush or close stores its reason and drops the file.
 * Later records then reach only the listener, until Open starts afresh.
 */
#include "engine/platform/Trace.h"

#include <cassert>
#include <cerrno>
#include <cstring>

namespace engine {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path, std::string& error) {
    Close();
    writeError_.clear();
    path_ = path == "-" ? "(standard output)" : path;
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write trace file " + path + ": " + std::strerror(errno);
        return false;
    }
    ownsFile_ = true;
    return true;
}

void Trace::Close() {
    if (!file_) return;
    FILE* f = file_;
    // Cleared first so that Failed, finding no file, leaves the closing of f to the fclose below.
    file_ = nullptr;
    errno = 0;
    // Buffered lines reach the disk here: a full disk often shows only now.
    if (std::fflush(f) != 0 || std::ferror(f)) Failed(errno);
    // Standard output is flushed above but stays open, since the trace does not own it.
    if (ownsFile_ && std::fclose(f) != 0) Failed(errno);
}

void Trace::Flush() {
    if (!file_) return;
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) Failed(errno);
}

void Trace::Failed(int error) {
    // Only the first reason is kept; an error of 0, when the stream failed without setting errno,
    // is reported as EIO.
    if (writeError_.empty())
        writeError_ = "cannot write trace file " + path_ + ": " + std::strerror(error ? error : EIO);
    if (file_ && ownsFile_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::Record(std::string_view kind, std::string_view name, const nlohmann::json& fields) {
    if (!file_ && !listener) return;
    // Ordered so every line reads frame, time, kind, name, then the record's own fields.
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    line["time"] = time_;
    line["kind"] = kind;
    line["name"] = name;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            assert(key != "frame" && key != "time" && key != "kind" && key != "name" && "fields may not replace the fixed keys");
            // With asserts compiled out, this skip is what keeps the fixed keys from being
            // overwritten.
            if (key == "frame" || key == "time" || key == "kind" || key == "name") continue;
            line[key] = it.value();
        }
    ++count_;
    // Runs before the write, so the listener gets the record even when the disk refuses it.
    if (listener) listener(nlohmann::json(line));
    if (!file_) return;
    // Invalid UTF-8 in a name or text is replaced rather than aborting the run.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) Failed(errno);
}

}  // namespace engine
