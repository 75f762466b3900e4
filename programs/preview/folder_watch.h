// folder_watch.h: files written or moved into a few folders, noticed by a thread of its own.
//
//     FolderWatch watch({"data", "plugins"}, 150);   // a change counts once quiet for 150 ms
//     ... every frame:
//     for (const std::string& path : watch.takeChanges()) reload(path);  // "data/demo.file"
//
// Folders are watched, not files: editors and linkers replace a file rather than write into it,
// so a write that closes (IN_CLOSE_WRITE) and a file moved in (IN_MOVED_TO) both count. A file
// is reported once no change to it has come for the settle time, however many came before; each
// file settles on its own. While
// nothing changes takeChanges reads one atomic flag, so the frame loop makes no system call.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FolderWatch {
public:
    // Folders as written ("" is the working directory); a folder that cannot be watched is
    // noted in Error and skipped.
    FolderWatch(const std::vector<std::string>& folders, int settleMs);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The files changed since the last call, each once, as "<folder>/<name>" ("name" in "").
    std::vector<std::string> takeChanges();
    const std::string& error() const { return error_; }

private:
    void run();

    int inotify_ = -1;
    int stop_[2] = {-1, -1};  // a pipe: the destructor writes, the thread wakes and ends
    int settleMs_;
    std::vector<std::pair<int, std::string>> folders_;  // watch descriptor, folder
    std::string error_;
    std::mutex mutex_;
    std::vector<std::string> ready_;
    std::atomic<bool> anyReady_{false};
    std::thread thread_;
};
