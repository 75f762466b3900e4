// capture.h: plays the demo of the working directory as the player does, on a stepped clock and
// with no display, and writes its frames and music.
//
//     CaptureOptions options;   // capture_options.h
//     int status = RunCapture(options);   // 0, or 1 after a message on standard error
//
// Start-up is the player's (LoadDemo: loading frames drawn but not written); then frame n is
// drawn at demo time floor(n * 1000 / fps) ms, and the music is pulled from the sound library for
// exactly that frame's samples before it is drawn (plug-ins that show the music read them).
// Nothing is read from the wall clock, so two captures of a demo
// give the same files. The capture ends on the frame where the demo ends itself (written), at
// --to, or, for a demo that never ends, at the end of its music when that is a stream.
#pragma once

#include "programs/capture/capture_options.h"

inline constexpr const char* kCaptureProgram = "vantor2-capture";

int RunCapture(const CaptureOptions& options);
