// vantor2-capture: renders the demo of the working directory to a video file, or to PNG frames
// and a WAV file, frame-exact and with no display.
//     vantor2-capture [--fps N] [--from TIME] [--to TIME] [--size WxH] OUTPUT
#include <cstdio>

#include "demo_source/command_line_time.h"
#include "demo_source/demo_source.h"
#include "model/stale_demo_file.h"
#include "programs/capture/capture.h"
#include "programs/capture/capture_options.h"

int main(int argc, char** argv) {
    CaptureOptions options;
    if (const std::string error = ParseCaptureOptions(argc - 1, argv + 1, options); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", kCaptureProgram, error.c_str(), kCaptureUsage);
        return 1;
    }
    if (options.help) {
        std::fputs(kCaptureUsage, stdout);
        return 0;
    }
    // Musical times are counted by the source the folder's demo file is built from.
    if (!options.musicalFrom.empty() || !options.musicalTo.empty()) {
        std::string error;
        try {
            error = PlaceMusicalTimes(options, SourceTempo(kDemoSourceFile));
        } catch (const DemoSourceError& sourceError) {
            error = std::string("the source that counts musical times does not build: ") + sourceError.what();
        }
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", kCaptureProgram, error.c_str());
            return 1;
        }
    }
    return RunCapture(options);
}
