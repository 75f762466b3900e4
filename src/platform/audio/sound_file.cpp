#include "sound_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

bool ReadSoundFile(const char* path, int64_t offset, int64_t length, std::string& bytes) {
    bytes.clear();
    if (!path || !*path || offset < 0 || length < 0) return false;
    std::string unixPath(path);
    std::replace(unixPath.begin(), unixPath.end(), '\\', '/');

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(unixPath.c_str(), "rb"), std::fclose);
    struct stat st;
    // fopen also opens folders; only a regular file has a size that means anything.
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int64_t size = st.st_size;
    if (size <= offset) return false;
    int64_t wanted = length == 0 ? size - offset : std::min(length, size - offset);
    if (fseeko(file.get(), offset, SEEK_SET) != 0) return false;
    try {
        bytes.resize(static_cast<size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return false;  // a file too large to hold is one that does not open
    }
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return !bytes.empty();
}
