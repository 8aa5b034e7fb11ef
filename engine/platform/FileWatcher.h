#pragma once
// FileWatcher: tells which of a few named files were written or removed since it was last asked,
// without blocking (inotify on Linux). It watches the folders of the files and keeps only the
// events that name one of them, so an editor that saves through a temporary file and renames it
// over the original is seen as one write of the original, a file deleted and made again is seen
// coming back, and the other files of a crowded folder cost a name look-up per event, never a
// scan. Where the platform has no such service (the browser) Supported() is false and nothing is
// ever reported.

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileWatcher {
public:
    struct Change {
        std::string path;  ///< as given to Watch()
        bool gone = false; ///< removed or renamed away (else written, made or renamed into place)
    };

    FileWatcher() = default;
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    static bool Supported();
    /// Watches the file at `path` (it need not exist yet; its folder must). False with the reason.
    bool Watch(const std::string& path, std::string& error);
    /// True when `path` is watched already.
    bool Watching(const std::string& path) const;
    /// Appends the files changed since the last call, once each (the last event decides `gone`),
    /// in the order first seen. Allocates nothing when nothing changed.
    void Poll(std::vector<Change>& out);

private:
    [[maybe_unused]] int fd_ = -1;  // inotify (none in the browser build)
    struct Folder {
        std::string path;
        std::unordered_map<std::string, std::string> files;  // name in the folder -> path as given
    };
    std::unordered_map<int, Folder> folders_;  // by watch descriptor
    std::vector<char> buffer_;
};

}  // namespace engine
