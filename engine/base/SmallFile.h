#pragma once
// SmallFile: reads a whole file that is expected to be small (a save, a content file, an input
// script) without trusting what sits at the path. A FIFO or device would block or never end, and
// a huge file would take memory without bound, so only regular files up to a size cap are read.
// A read that fails or ends early is an error, never an empty or truncated text.

#include <cstddef>
#include <string>

namespace engine {

class SmallFile {
public:
    enum class Status {
        Ok,          // `text` holds the whole file
        Missing,     // nothing at the path
        NotRegular,  // a directory, FIFO, socket or device (links are followed)
        TooLarge,    // over the cap
        Unreadable,  // it exists but could not be opened or read completely
    };
    struct Result {
        Status status = Status::Unreadable;
        /// Empty when Ok; otherwise the cause in a few words, e.g. "it is a directory, not a file".
        std::string error;
        bool ok() const { return status == Status::Ok; }
    };

    /// Reads the file at `path` into `text` (cleared first; left empty on failure).
    [[nodiscard]] static Result Read(const std::string& path, size_t maxBytes, std::string& text);
    /// Opens `path` for reading as Read does, refusing what is not a regular file or holds more
    /// than `maxBytes`: when Ok, the open descriptor in `fd` (the caller closes it) and the
    /// file's size in `bytes`; otherwise `fd` is -1.
    [[nodiscard]] static Result OpenRegular(const std::string& path, size_t maxBytes, int& fd, size_t& bytes);
    /// What stands at `path` without opening it: Ok for a regular file (links followed), Missing,
    /// or NotRegular with `error` saying what it is ("it is a directory, not a file").
    static Result Inspect(const std::string& path);
    /// "1 MB", "64 KB": a cap as messages show it.
    static std::string SizeText(size_t bytes);
};

}  // namespace engine
