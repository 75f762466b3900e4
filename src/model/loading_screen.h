// loading_screen.h: the arithmetic of the loading screen's progress line and bar.
//
//     LoadingProgress p = ComputeLoadingProgress(23, 20);  // step 23 of 2 x 20
//     p.percent       // 58, shown as "Loading Progress: 58%"
//     p.barHalfWidth  // 0.575f, the bar's half width (1 when full)
//
// TDemo::DrawLoadingProgress (model/demo.h) draws the frame; this is the part that can be
// checked without a window. A full load makes two steps per scene of the demo file.
#pragma once

#include <cstdint>

struct LoadingProgress {
    int64_t percent = 0;      // steps against twice the scene count, a whole percentage
    float barHalfWidth = 0;   // the same fraction, as the bar's half width
};

// sceneCount must be 1 or more. The quotient and the percentage are those of a floating-point
// unit with a 64-bit significand, each result rounded to nearest; the percentage then goes to
// the nearest whole number, ties to the even one. The same on every processor, whatever
// precision or rounding mode a plug-in has left in the floating-point unit.
LoadingProgress ComputeLoadingProgress(int32_t steps, int32_t sceneCount);
