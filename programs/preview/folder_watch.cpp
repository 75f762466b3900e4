/*
 * Turns inotify events into a list of settled paths. The constructor adds the watches and starts
 * the thread; run keeps pending changes to itself and moves settled ones into ready_, which
 * takeChanges empties from the caller's thread. The mutex guards ready_, with anyReady_ as a cheap
 * hint beside it. folders_ is filled before the thread starts and not changed afterwards, so run
 * reads it without a lock.
 */
#include "programs/preview/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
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
        if (wd < 0) error_ += (error_.empty() ? "" : "; ") + (folder.empty() ? "." : folder) + ": " + std::strerror(errno);
        else folders_.emplace_back(wd, folder);
    }
    thread_ = std::thread([this] { run(); });
}

FolderWatch::~FolderWatch() {
    // After a failed constructor there is no thread to wake. Otherwise the byte in the pipe ends
    // even a poll without a timeout, and the join comes before the descriptors close under it.
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!write(stop_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {inotify_, stop_[0], stop_[1]})
        if (fd >= 0) close(fd);
}

std::vector<std::string> FolderWatch::takeChanges() {
    if (!anyReady_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    // Cleared under the lock that run also holds when it sets the flag, so no batch can slip in
    // between clearing and taking and lose its notice.
    anyReady_.store(false, std::memory_order_relaxed);
    return std::move(ready_);
}

void FolderWatch::run() {
    using Clock = std::chrono::steady_clock;
    // Each file settles on its own: one that keeps changing (a log a plug-in writes) holds back
    // no other.
    std::map<std::string, Clock::time_point> pending;  // path, when it will have been quiet enough
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        int timeout = -1;  // for good, while nothing is pending
        if (!pending.empty()) {
            auto first = std::min_element(pending.begin(), pending.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
            // Rounded up: with 0.4 ms left, rounding down would make poll return at once, over and
            // over, until the time came.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(first->second - Clock::now()).count();
            timeout = static_cast<int>(std::max<int64_t>(left, 0));
        }
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0 && (fds[1].revents & POLLIN)) return;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t size = read(inotify_, buffer, sizeof buffer);
            // A later event overwrites the file's time: with 150 ms, events at 0 and 100 settle at
            // 250.
            const auto settled = Clock::now() + std::chrono::milliseconds(settleMs_);
            for (ssize_t at = 0; size > 0 && at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0) continue;
                // No break at a match: two spellings of one folder share a watch descriptor, and
                // the file is noted under both.
                for (const auto& [wd, folder] : folders_)
                    if (wd == event->wd) pending[folder.empty() ? std::string(event->name) : folder + "/" + event->name] = settled;
            }
        }
        std::vector<std::string> quiet;
        const auto now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            quiet.push_back(it->first);
            it = pending.erase(it);
        }
        if (quiet.empty()) continue;
        std::lock_guard lock(mutex_);
        for (std::string& path : quiet)
            if (std::find(ready_.begin(), ready_.end(), path) == ready_.end()) ready_.push_back(std::move(path));
        anyReady_.store(true, std::memory_order_release);
    }
}
