// stall_watch.h: a watch over the thread that installed the crash report (fatal_signal.h), for a
// call that never returns, where no signal comes to report it.
//
//     StallWatch watch({.seconds = 10, .describe = DescribeHungPluginCall, .exitCode = 2});
//     ... every frame: watch.progress();
//
// When progress() has not been called for `seconds`, a thread of the watch interrupts the watched
// thread with SIGUSR2. There, in the handler, `describe` says what the thread is stuck in; when it
// has something to say, the lines are written to standard error and given to the crash report's
// keeper, as a fatal signal's report is, with a last line saying how long nothing came back, and
// the process ends with `exitCode`. When it says nothing (the thread is waiting elsewhere), the
// thread goes on and the watch waits for progress again. Linux only: the tools that play demos
// unseen or for their author use it; the player does not.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/signals/fatal_signal.h"

struct StallWatchDesc {
    double seconds = 10;                      // 0: no watch
    FatalSignalDescriber describe = nullptr;  // what the watched thread is stuck in
    int exitCode = 2;
};

class StallWatch {
public:
    explicit StallWatch(const StallWatchDesc& desc);  // from the thread that installed the report
    ~StallWatch();
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    void progress() { progress_.fetch_add(1, std::memory_order_relaxed); }

private:
    void watch();

    StallWatchDesc desc_;
    std::atomic<uint64_t> progress_{0};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};
