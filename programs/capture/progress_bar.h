// progress_bar.h: the capture's progress on a terminal, redrawn in place on one line.
//
//     ProgressBar bar(total, isatty(STDOUT_FILENO));   // quiet when not a terminal
//     bar.update(done);                               // at most ten redraws a second
//     bar.note("silent: the music did not open");     // shown after the counts from now on
//     bar.finish();                                   // the last state and a line end
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

class ProgressBar {
public:
    ProgressBar(int64_t total, bool shown);
    void update(int64_t done);
    void finish();
    void note(std::string text) { note_ = std::move(text); }

    // The line for `done` of `total` frames after `seconds`: "[####......]  120/2760 frames  58.1 fps  0:45 left",
    // then the note, if any.
    static std::string line(int64_t done, int64_t total, double seconds, const std::string& note = "");

private:
    using Clock = std::chrono::steady_clock;
    int64_t total_, done_ = 0;
    bool shown_;
    std::string note_;
    Clock::time_point start_, lastDraw_;
    void draw();
};
