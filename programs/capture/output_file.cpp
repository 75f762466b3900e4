/*
 * Bytes go through a raw descriptor into a sibling ".part" file, which commit closes and renames
 * to the final name. The descriptor doubles as the state: while it is open, the destructor closes
 * it and deletes the part file, and commit sets it to -1 so that nothing is removed afterwards.
 * Writes land at the descriptor's current offset, which writeAt and size put back after moving it.
 */
#include "programs/capture/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

std::string FileErrorMessage(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)), partPath_(path_ + ".part") {
    fd_ = ::open(partPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error(FileErrorMessage("cannot write", path_, errno));
}

OutputFile::~OutputFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(partPath_.c_str());
}

void OutputFile::fail(const char* what) const { throw std::runtime_error(FileErrorMessage(what, path_, errno)); }

void OutputFile::write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        // A signal before any byte was taken is no failure; a short write just goes round again
        // with the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so the message gets one here.
            if (n == 0) errno = ENOSPC;
            fail("cannot write");
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

void OutputFile::writeAt(int64_t offset, const void* data, size_t size) {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0 || ::lseek(fd_, offset, SEEK_SET) < 0) fail("cannot write");
    write(data, size);
    if (::lseek(fd_, here, SEEK_SET) < 0) fail("cannot write");
}

int64_t OutputFile::seek(int64_t offset, int whence) { return ::lseek(fd_, offset, whence); }

int64_t OutputFile::size() const {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    ::lseek(fd_, here, SEEK_SET);
    return end;
}

void OutputFile::commit() {
    if (::close(fd_) != 0) {
        fd_ = -1;
        const int error = errno;
        ::unlink(partPath_.c_str());
        throw std::runtime_error(FileErrorMessage("cannot write", path_, error));
    }
    fd_ = -1;
    if (std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(partPath_.c_str());
        throw std::runtime_error(FileErrorMessage("cannot write", path_, error));
    }
}
