// memory_file.h: a demo file held in an anonymous memory file, read by its /proc path as any file
// is, so the fuzz checks hand the reader each input without touching the disk.
//
//     static MemoryFile file;
//     ReadDemoFile(file.write(data, size), model);  // write() gives the path to read
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("demo.file", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content; the path to read it by.
    const std::string& write(const void* data, size_t size) {
        if (ftruncate(fd_, 0) != 0 || (size > 0 && pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))) {
            std::perror("demo file");
            std::abort();
        }
        return path_;
    }

private:
    int fd_;
    std::string path_;
};
