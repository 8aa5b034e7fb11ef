/*
 * Checks what stands at a path, and reads it whole under a size cap. Read gets its descriptor from
 * OpenRegular, which has already refused other file kinds and oversized files, then reads until
 * end of file because the size may change meanwhile. Inspect applies the same kind check by path
 * alone, without opening. Failures come back as a status with a short phrase that callers can put
 * in a message.
 */
#include "engine/base/SmallFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

SmallFile::Result Fail(SmallFile::Status status, std::string error) { return {status, std::move(error)}; }

}  // namespace

// Uses a unit only when it divides evenly, so the text is exact: 1048576 gives "1 MB", 1572864
// gives "1536 KB" and 1500 gives "1500 bytes".
std::string SmallFile::SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

SmallFile::Result SmallFile::Inspect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is not a directory, so nothing can exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return Fail(Status::Missing, "there is no such file");
        return Fail(Status::Unreadable, std::string("cannot inspect it: ") + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return Fail(Status::NotRegular, std::string("it is ") + KindOf(st.st_mode) + ", not a file");
    return {Status::Ok, {}};
}

SmallFile::Result SmallFile::OpenRegular(const std::string& path, size_t maxBytes, int& fd, size_t& bytes) {
    fd = -1;
    bytes = 0;
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0) {
        if (errno == ENOENT) return Fail(Status::Missing, "there is no such file");
        return Fail(Status::Unreadable, std::string("cannot open it: ") + std::strerror(errno));
    }
    struct stat st {};
    Result refused;
    // Asks the descriptor, not the path, so the file checked is the one that will be read even if
    // the path is replaced in between.
    if (::fstat(opened, &st) != 0)
        refused = Fail(Status::Unreadable, std::string("cannot inspect it: ") + std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        refused = Fail(Status::NotRegular, std::string("it is ") + KindOf(st.st_mode) + ", not a file");
    else if (st.st_size < 0 || size_t(st.st_size) > maxBytes)
        refused = Fail(Status::TooLarge, "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                                             SizeText(maxBytes) + " such a file may have");
    else {
        fd = opened;
        bytes = size_t(st.st_size);
        return {Status::Ok, {}};
    }
    ::close(opened);
    return refused;
}

SmallFile::Result SmallFile::Read(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    int fd = -1;
    size_t expected = 0;
    if (Result opened = OpenRegular(path, maxBytes, fd, expected); !opened.ok()) return opened;
    // Closes the descriptor on every return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // One byte of room past the expected size tells a file that grew from one that did not.
    text.resize(expected + 1);
    size_t done = 0;
    for (;;) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Building the message may allocate and change errno, so it is kept first.
            int saved = errno;
            text.clear();
            return Fail(Status::Unreadable, std::string("reading it failed: ") + std::strerror(saved));
        }
        if (n == 0) break;
        done += size_t(n);
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for end of file. With a cap of 100 and an expected size of 10, the buffer
        // goes 11, 22, 44, 88, 101; filling all 101 proves the file is over the cap, while exactly
        // 100 bytes still pass.
        if (done == text.size()) {
            if (done > maxBytes) {
                text.clear();
                return Fail(Status::TooLarge, "it grew past the " + SizeText(maxBytes) + " such a file may have");
            }
            text.resize(std::min(maxBytes + 1, text.size() * 2));
        }
    }
    // The file shrank after its size was taken, so the partial text is dropped.
    if (done < expected) {
        text.clear();
        return Fail(Status::Unreadable, "reading it ended after " + std::to_string(done) + " of " +
                                            std::to_string(expected) + " bytes");
    }
    // Cuts off the unused room, at least the one extra byte.
    text.resize(done);
    return {Status::Ok, {}};
}

}  // namespace engine
