/*
 * Turns inotify events on folders into a list of changed files. Watch files each path under its
 * folder's watch descriptor; Poll drains the queue and finds the path again by descriptor, then by
 * name. Both use the one inotify descriptor that the first Watch opens and the destructor closes.
 * Without inotify, Watch fails with a reason and Poll adds nothing.
 */
#include "engine/platform/FileWatcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define TUNNIX_HAS_INOTIFY 1
#endif

namespace engine {

FileWatcher::~FileWatcher() {
#ifdef TUNNIX_HAS_INOTIFY
    if (fd_ >= 0) close(fd_);
#endif
}

bool FileWatcher::Supported() {
#ifdef TUNNIX_HAS_INOTIFY
    return true;
#else
    return false;
#endif
}

bool FileWatcher::Watching(const std::string& path) const {
    for (const auto& [wd, folder] : folders_)
        for (const auto& [name, given] : folder.files)
            if (given == path) return true;
    return false;
}

bool FileWatcher::Watch(const std::string& path, std::string& error) {
#ifdef TUNNIX_HAS_INOTIFY
    namespace fs = std::filesystem;
    if (fd_ < 0) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) {
            error = std::string("cannot watch files: ") + std::strerror(errno);
            return false;
        }
        buffer_.resize(64 * 1024);
    }
    std::error_code ec;
    // Symbolic links in the part of the path that exists are resolved, so a linked file is watched
    // in its target's folder.
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const std::string folder = full.parent_path().string();
    // A write counts when the writer closes the file, not at each partial write.
    const int wd = inotify_add_watch(fd_, folder.c_str(),
                                     IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
    if (wd < 0) {
        error = "cannot watch the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    Folder& f = folders_[wd];  // the same folder twice gives the same descriptor
    f.path = folder;
    f.files[full.filename().string()] = path;
    return true;
#else
    error = "this platform cannot watch files";
    (void)path;
    return false;
#endif
}

void FileWatcher::Poll(std::vector<Change>& out) {
#ifdef TUNNIX_HAS_INOTIFY
    if (fd_ < 0) return;
    // Entries the caller already had in `out` are left alone: duplicates are sought only from here
    // on.
    const size_t first = out.size();
    for (;;) {
        const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
        if (n <= 0) break;  // EAGAIN: nothing more now
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer_.data() + at);
            // Events vary in size, as the name follows the header. Stepping on before the checks
            // below lets `continue` skip an event without reading it again.
            at += ssize_t(sizeof(inotify_event) + ev->len);
            auto folder = folders_.find(ev->wd);
            if (folder == folders_.end() || ev->len == 0) continue;
            auto file = folder->second.files.find(ev->name);
            if (file == folder->second.files.end()) continue;
            const bool gone = (ev->mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
            auto seen = std::find_if(out.begin() + std::ptrdiff_t(first), out.end(),
                                     [&](const Change& c) { return c.path == file->second; });
            // A file deleted and then renamed into place within one call stays one entry, its
            // `gone` going from true to false.
            if (seen != out.end()) seen->gone = gone;
            else out.push_back({file->second, gone});
        }
    }
#else
    (void)out;
#endif
}

}  // namespace engine
