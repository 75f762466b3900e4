// file_watch.h: tells which of a set of files changed on disk, without touching the files.
//
//     FileWatch watch;
//     int id = watch.add("data/sky.frag");  // before reading the file
//     ...
//     for (int changed : watch.changes()) reload(changed);
//
// Built on inotify: a watch on each file's folder, so a file that is replaced (as editors save),
// created after a failed read, or removed counts as changed too. changes() costs one
// non-blocking read of the notification queue when nothing happened. Without inotify (or past
// the system's watch limit) a file simply never counts as changed. On Windows (file_watch_win32.cpp)
// each call compares every file's time of last writing and size with what they were.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts watching path (relative to the working directory) under a new id, returned.
    int add(const std::string& path);
    // Stops reporting the id.
    void remove(int id);
    // The ids whose files changed since the last call, each once.
    std::vector<int> changes();

private:
    struct Watched {
        int folder;        // inotify watch descriptor of its folder, -1 when none
        std::string name;  // the file's name in that folder
#ifdef _WIN32
        std::string path;       // as given
        long long written = 0;  // its time of last writing and size as last seen; -1: no file
        long long size = 0;
#endif
    };
    int fd_ = -1;
    int nextId_ = 1;
    std::unordered_map<int, Watched> watched_;
    std::unordered_map<std::string, int> folders_;  // folder path -> watch descriptor
};
