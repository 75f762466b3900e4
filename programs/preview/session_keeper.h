// session_keeper.h: a small parent process that keeps the author's session through a plug-in
// crash. The preview runs in a child; when a plug-in crashes there, the report is kept with the
// demo's time and the plug-in's name, and the preview is started again from the same point of
// its program, paused at that time, with that plug-in left out until its file changes.
//
//     int main(int argc, char** argv) {
//         KeptSession& kept = KeepSession();  // forks; returns in each run of the preview
//         InstallFatalSignalReport(...);
//         SetFatalSignalKeeper(KeepCrash);
//         ... kept.restarted, kept.crashTime, kept.report ...
//
// The parent does nothing else: it forks before the preview has opened anything, waits, hands
// SIGINT, SIGTERM and SIGHUP on to the preview (and kills it when it has not ended 5 s later, as
// when it is stuck in a plug-in call), and ends as the preview ends (its exit code, or
// the signal that ended it when that was no plug-in's crash). The preview dies with its parent.
// What the runs share lives in memory mapped before the fork, which the crash report's handler
// writes to with plain stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeptSession {
    static constexpr int kMaxLeftOut = 32;
    static constexpr int kNameSize = 256;
    static constexpr int kReportSize = 4096;

    int32_t restarts = 0;      // how many times the preview was started again after a crash
    bool crashed = false;      // the run that ended was ended by a plug-in's crash
    int32_t crashTime = 0;     // the demo's time then, ms
    bool overlay = false;      // the overlay was shown
    int32_t reportSize = 0;
    char report[kReportSize] = {};  // the crash report, as written to standard error
    int32_t leftOutCount = 0;
    char leftOut[kMaxLeftOut][kNameSize] = {};  // plug-ins that crashed, by the demo's names
    char copies[kNameSize] = {};  // the run's folder of private copies, removed when it crashed

    std::vector<std::string> leftOutNames() const;
    void takeBack(const std::string& name);  // its file changed and it loads again
    // The report's lines without the program's name in front.
    std::vector<std::string> reportLines() const;
};

// In the parent: runs the preview in a child, again after each plug-in crash, and never returns
// (it ends the process as the last child ended). In each child: returns the shared state. When
// no child can be made, returns a state of this process's own, and nothing is kept.
KeptSession& KeepSession();

// The fatal signal report's keeper (platform/signals/fatal_signal.h): notes the crash, when a plug-in
// call was in progress, for the next run. Only what is safe in a signal handler.
void KeepCrash(const class SignalText& report);
