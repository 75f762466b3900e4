/*
 * Reports files that were written in or moved into a set of folders, once those have been quiet
 * for the settle time. A thread gathers paths in its own pending list and, when poll times out,
 * moves them to ready_, which TakeChanges empties from the caller's thread. The mutex guards
 * ready_, an atomic flag lets a caller with nothing to collect skip the lock, and a pipe wakes the
 * thread to end it.
 */
#include "folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

FolderWatch::FolderWatch(const std::vector<std::string>& folders, int settleMs) : settleMs_(settleMs) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 || pipe2(stop_, O_CLOEXEC) != 0) {
        error_ = std::string("inotify: ") + std::strerror(errno);
        return;
    }
    for (const std::string& folder : folders) {
        if (std::any_of(folders_.begin(), folders_.end(), [&](const auto& f) { return f.second == folder; })) continue;
        const int wd = inotify_add_watch(inotify_, folder.empty() ? "." : folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        // A folder that cannot be watched adds to the error text, while the others are still
        // watched.
        if (wd < 0) error_ += (error_.empty() ? "" : "; ") + (folder.empty() ? "." : folder) + ": " + std::strerror(errno);
        else folders_.emplace_back(wd, folder);
    }
    // Started last, because run reads folders_ without a lock.
    thread_ = std::thread([this] { run(); });
}

FolderWatch::~FolderWatch() {
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!write(stop_[1], &stop, 1);
        // The join comes before the descriptors are closed, since the thread polls them until it
        // sees the byte.
        thread_.join();
    }
    for (int fd : {inotify_, stop_[0], stop_[1]})
        if (fd >= 0) close(fd);
}

std::vector<std::string> FolderWatch::TakeChanges() {
    if (!anyReady_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    anyReady_.store(false, std::memory_order_relaxed);
    return std::move(ready_);
}

void FolderWatch::run() {
    std::vector<std::string> pending;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        // Waits for good while nothing is pending; then the settle time, again after each change.
        const int ready = poll(fds, 2, pending.empty() ? -1 : settleMs_);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (ready == 0) {
            std::lock_guard lock(mutex_);
            for (std::string& path : pending)
                if (std::find(ready_.begin(), ready_.end(), path) == ready_.end()) ready_.push_back(std::move(path));
            pending.clear();
            anyReady_.store(true, std::memory_order_release);
            continue;
        }
        const ssize_t size = read(inotify_, buffer, sizeof buffer);
        for (ssize_t at = 0; size > 0 && at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            // Two spellings of one folder, such as "data" and "./data", share a watch descriptor,
            // so the loop goes on after a match and reports the path under each.
            for (const auto& [wd, folder] : folders_) {
                if (wd != event->wd) continue;
                std::string path = folder.empty() ? std::string(event->name) : folder + "/" + event->name;
                if (std::find(pending.begin(), pending.end(), path) == pending.end()) pending.push_back(std::move(path));
            }
        }
    }
}
