#include "file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
// Whatever replaces or rewrites a file: a write that closes, a rename onto it, a new file, a
// removal, a touch. Plain writes (IN_MODIFY) are left out so a half-written file is not read.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;
}  // namespace

FileWatch::FileWatch() { fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

FileWatch::~FileWatch() {
    if (fd_ >= 0) close(fd_);
}

int FileWatch::add(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int wd = -1;
    if (fd_ >= 0) {
        auto known = folders_.find(folder);
        if (known != folders_.end()) {
            wd = known->second;
        } else {
            wd = inotify_add_watch(fd_, folder.c_str(), kEvents | IN_ONLYDIR);
            if (wd >= 0) folders_[folder] = wd;
        }
    }
    const int id = nextId_++;
    watched_[id] = {wd, name};
    return id;
}

void FileWatch::remove(int id) { watched_.erase(id); }

std::vector<int> FileWatch::changes() {
    std::vector<int> changed;
    if (fd_ < 0) return changed;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing (more) happened
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: count everything as changed.
                for (const auto& [id, w] : watched_) changed.push_back(id);
                continue;
            }
            const std::string name = e->len ? std::string(e->name) : std::string();
            for (const auto& [id, w] : watched_)
                if (w.folder == e->wd && w.name == name) changed.push_back(id);
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}
