#pragma once
// MappedFile: a whole file mapped read-only into memory, for files that libraries read in place
// and only in part (a font: the rasteriser and the shaper each read the tables they need, and
// pages nobody touches are never read). What may be mapped is what SmallFile may read: a regular
// file up to a size cap, so a FIFO or device is named for what it is. The bytes stay valid while
// the MappedFile lives; it is neither copied nor moved, so pointers into it stay put. A file cut
// shorter on disk while mapped faults when its lost pages are read, as it would under the
// libraries' own file opening, which maps too: content files are not rewritten under a game.

#include "engine/base/SmallFile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Maps the file at `path` (any earlier mapping is dropped first). On failure the bytes are
    /// empty and the result says why, in SmallFile's words.
    [[nodiscard]] SmallFile::Result Open(const std::string& path, size_t maxBytes);
    /// The file's bytes (empty for an empty file or before a successful Open).
    std::string_view bytes() const { return {data_ ? data_ : "", size_}; }

private:
    void Close();

    const char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine
