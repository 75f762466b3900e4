#include "playback/window/frame_rate.h"

#include <cmath>

namespace {

// Ties go to the even integer, computed here rather than left to the current rounding mode,
// which a plug-in may have changed.
double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

int32_t FrameRate(int32_t framesInTick) {
    // The product is a 32-bit integer and wraps like one; the division is in floating point.
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(framesInTick) * 1000u);
    return static_cast<int32_t>(roundHalfEven(product / 500.0));
}

std::string FrameRateTitle(int32_t framesPerSecond, int32_t demoTimeMs) {
    return "Vantor2 Player   [" + std::to_string(framesPerSecond) + " FPS] " + "Time: " +
           std::to_string(demoTimeMs);
}

std::string FrameRateLine(int32_t framesPerSecond) { return "FPS: " + std::to_string(framesPerSecond); }
