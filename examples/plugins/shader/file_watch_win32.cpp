/*
 * Detects changed files by polling: add() records each file's modification time and size, and
 * changes() compares them with the present ones and keeps the new values for the next call.
 */
#include <sys/stat.h>

#include "file_watch.h"

namespace {
void stamp(const std::string& path, long long& written, long long& size) {
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0) {
        // -1 stands for a missing file, so its creation or removal shows up as a difference.
        written = -1;
        size = 0;
        return;
    }
    written = static_cast<long long>(info.st_mtime);
    size = static_cast<long long>(info.st_size);
}
}  // namespace

FileWatch::FileWatch() {}
FileWatch::~FileWatch() {}

int FileWatch::add(const std::string& path) {
    const int id = nextId_++;
    Watched watched{-1, path, path};
    // Taken at registration, so a change made while the caller then reads the file is still seen
    // by the next changes().
    stamp(path, watched.written, watched.size);
    watched_[id] = watched;
    return id;
}

void FileWatch::remove(int id) { watched_.erase(id); }

std::vector<int> FileWatch::changes() {
    std::vector<int> changed;
    for (auto& [id, w] : watched_) {
        long long written, size;
        stamp(w.path, written, size);
        if (written != w.written || size != w.size) changed.push_back(id);
        w.written = written;
        w.size = size;
    }
    return changed;
}
