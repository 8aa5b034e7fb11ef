#include "engine/base/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

SmallFile::Result MappedFile::Open(const std::string& path, size_t maxBytes) {
    Close();
    int fd = -1;
    size_t size = 0;
    SmallFile::Result opened = SmallFile::OpenRegular(path, maxBytes, fd, size);
    if (!opened.ok()) return opened;
    if (size > 0) {  // an empty file has nothing to map (and mmap refuses a length of 0)
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) opened = {SmallFile::Status::Unreadable, std::string("cannot map it: ") + std::strerror(errno)};
        else {
            data_ = static_cast<const char*>(mapped);
            size_ = size;
        }
    }
    ::close(fd);  // the mapping keeps the file
    return opened;
}

}  // namespace engine
