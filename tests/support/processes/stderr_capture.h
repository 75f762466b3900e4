// stderr_capture.h: what this process writes to standard error, for tests of plug-ins that report
// there.
//
//     StderrCapture capture;                  // from now on fd 2 goes to a private file
//     plugin.execute("1,2,0,0");
//     EXPECT_EQ(capture.take(), "probe ...\n");  // what came since the last take
//
// Standard error is put back when the capture ends.
#pragma once

#include <string>

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string take();  // the bytes written since the capture began or the last take

private:
    int saved_ = -1;  // the real standard error
    int file_ = -1;   // where it goes meanwhile
    long taken_ = 0;
};
