// frame_rate.h: the frame rate and the window title that shows it.
//
//     int32_t fps = FrameRate(Shell.FrameCounter);         // 30 frames in a tick -> 60
//     std::string title = FrameRateTitle(fps, demoTime);   // "Vantor2 Player   [60 FPS] Time: 950"
//
// The tick comes every 500 ms; the count is scaled as if exactly that much time had passed,
// so the rate is always twice the count.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kInitialTitle = "Vantor2 Player ";  // until the first tick

int32_t FrameRate(int32_t framesInTick);
std::string FrameRateTitle(int32_t framesPerSecond, int32_t demoTimeMs);
std::string FrameRateLine(int32_t framesPerSecond);  // "FPS: 60", drawn with "-fps"
