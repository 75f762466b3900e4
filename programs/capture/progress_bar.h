// progress_bar.h: the capture's progress on a terminal, redrawn in place on one line.
//
//     ProgressBar bar(total, isatty(STDOUT_FILENO));   // quiet when not a terminal
//     bar.update(done);                               // at most ten redraws a second
//     bar.finish();                                   // the last state and a line end
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class ProgressBar {
public:
    ProgressBar(int64_t total, bool shown);
    void update(int64_t done);
    void finish();

    // The line for `done` of `total` frames after `seconds`: "[####......]  120/2760 frames  58.1 fps  0:45 left".
    static std::string line(int64_t done, int64_t total, double seconds);

private:
    using Clock = std::chrono::steady_clock;
    int64_t total_, done_ = 0;
    bool shown_;
    Clock::time_point start_, lastDraw_;
    void draw();
};
