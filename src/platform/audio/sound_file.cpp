#include "platform/audio/sound_file.h"

#include "platform/files/find_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {
// The system's reason for the last failed call, in the words authors know for the usual one.
std::string systemReason() { return errno == ENOENT ? "not found" : std::strerror(errno); }
}  // namespace

bool ReadSoundFile(const char* path, int64_t offset, int64_t length, std::string& bytes, std::string* whyNot) {
    auto fail = [whyNot](std::string reason) {
        if (whyNot) *whyNot = std::move(reason);
        return false;
    };
    bytes.clear();
    if (!path || !*path) return fail("no file name");
    if (offset < 0 || length < 0) return fail("a negative byte range");
    // Found as Windows finds it: backslashes, and on Linux another case where the written one is missing.
    const std::string found = FindFile(path).path;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(found.c_str(), "rb"), std::fclose);
    if (!file) return fail(systemReason());
    struct stat st;
    if (fstat(fileno(file.get()), &st) != 0) return fail(systemReason());
    // fopen also opens folders; only a regular file has a size that means anything.
    if (S_ISDIR(st.st_mode)) return fail("a directory, not a file");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    int64_t size = st.st_size;
    if (size == 0) return fail("an empty file");
    if (size <= offset) return fail("the byte range starts past the end of the file");
    int64_t wanted = length == 0 ? size - offset : std::min(length, size - offset);
    if (fseeko(file.get(), offset, SEEK_SET) != 0) return fail(systemReason());
    try {
        bytes.resize(static_cast<size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return fail("too large to hold in memory");  // a file too large to hold is one that does not open
    }
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes.empty() ? fail(systemReason()) : true;
}
