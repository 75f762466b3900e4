// stale_parts.h: what an earlier capture to the same output left behind when it died before it
// could remove its part files (output_file.h), removed before a new capture starts.
//
//     RemoveStaleParts(options);   // out/audio.wav.part, out/frame-000123.png.part; out.mp4.part
//
// Only the names a capture itself writes are touched: any other file in the folder stays.
#pragma once

#include "programs/capture/capture_options.h"

void RemoveStaleParts(const CaptureOptions& options);
