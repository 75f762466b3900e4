// vantor2-capture: renders the demo of the working directory to a video file, or to PNG frames
// and a WAV file, frame-exact and with no display.
//     vantor2-capture [--fps N] [--from SECONDS] [--to SECONDS] [--size WxH] OUTPUT
#include <cstdio>

#include "programs/capture/capture.h"
#include "programs/capture/capture_options.h"

int main(int argc, char** argv) {
    CaptureOptions options;
    if (const std::string error = ParseCaptureOptions(argc - 1, argv + 1, options); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", kCaptureProgram, error.c_str(), kCaptureUsage);
        return 1;
    }
    return RunCapture(options);
}
