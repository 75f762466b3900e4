// The loading screen: one complete frame per step, with the demo's loading text, the
// percentage and a progress bar, white on a black frame over a grey background.
#include "renderers/loading_screen.h"

#include <GL/gl.h>
#include <bit>
#include <cmath>
#include <string>

#include "common/uint128.h"
#include "renderers/renderer_gl.h"

namespace {

// 128-bit integers: the compiler's own on 64-bit targets, common/uint128.h's elsewhere.
using Wide = Wide128;

// A binary number significand x 2^exponent, as a floating-point unit holds it.
struct Binary {
    Wide significand = 0;
    int exponent = 0;
};

int bitLength(Wide value) {
    const auto high = static_cast<uint64_t>(value >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(value));
}

// value x 2^exponent rounded to `bits` significant bits, to nearest with ties to the even one;
// `inexact` says that value already lies a little above what it holds (the rest of a division).
Binary roundToBits(Wide value, int exponent, int bits, bool inexact = false) {
    const int length = bitLength(value);
    if (length <= bits) return {value, exponent};
    const int dropped = length - bits;
    Wide kept = value >> dropped;
    const Wide rest = value & ((Wide{1} << dropped) - 1);
    const Wide half = Wide{1} << (dropped - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
    if (kept >> bits) return {kept >> 1, exponent + dropped + 1};  // rounded up to the next power of two
    return {kept, exponent + dropped};
}

// The nearest whole number to value x 2^exponent, ties to the even one.
int64_t nearestWhole(Binary value) {
    if (value.exponent >= 0) return static_cast<int64_t>(value.significand << value.exponent);
    const int shift = -value.exponent;
    if (shift >= 128) return 0;
    const Wide whole = value.significand >> shift;
    const Wide rest = value.significand & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    return static_cast<int64_t>(whole + (up ? 1 : 0));
}

}  // namespace

LoadingProgress ComputeLoadingProgress(int32_t steps, int32_t sceneCount) {
    // The loading screen's figures are those of a floating-point unit with a 64-bit
    // significand, rounding to nearest: the quotient is rounded before it is multiplied by 100
    // (59 of 200 gives 29 where the exact 29.5 would give 30; a 53-bit double gives 57 for 23 of
    // 40 where this gives 58). They are computed here in integers, so they are the same on every
    // processor and whatever rounding mode or precision a plug-in has left in the unit.
    if (steps == 0 || sceneCount < 1) return {};
    const uint64_t numerator = steps < 0 ? 0 - static_cast<uint64_t>(steps) : static_cast<uint64_t>(steps);
    const uint64_t denominator = 2 * static_cast<uint64_t>(sceneCount);

    // Shifted so that the integer quotient keeps far more than 64 significant bits.
    const int shift = 126 - bitLength(numerator);
    const Wide scaled = Wide{numerator} << shift;
    const Binary quotient = roundToBits(scaled / denominator, -shift, 64, scaled % denominator != 0);
    const Binary product = roundToBits(quotient.significand * 100, quotient.exponent, 64);
    const Binary single = roundToBits(quotient.significand, quotient.exponent, 24);  // a float's significand

    LoadingProgress progress;
    progress.percent = nearestWhole(product);
    progress.barHalfWidth = std::ldexp(static_cast<float>(static_cast<uint32_t>(single.significand)), single.exponent);
    if (steps < 0) {
        progress.percent = -progress.percent;
        progress.barHalfWidth = -progress.barHalfWidth;
    }
    return progress;
}

void DrawLoadingScreen(TRendererGL& renderer, const std::string& loadingText, const LoadingProgress& progress) {
    renderer.ClearScreen();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);  // for the next frame: the first one stays black
    renderer.Translate(-2.0f, 0.0f, -5.0f);
    renderer.DisableTexturing();
    renderer.DisableBlending();

    renderer.DrawText(20, 545, loadingText.c_str());
    const std::string line = "Loading Progress: " + std::to_string(progress.percent) + "%";
    renderer.DrawText(20, 560, line.c_str());

    renderer.PushMatrix();  // the bar's black frame
    renderer.Translate(2.0f, 0.0f, -0.075f);
    glColor3f(0, 0, 0);
    renderer.DrawBox(1.03f, 0.23f, 0.0f);
    renderer.PopMatrix();

    renderer.PushMatrix();  // the bar, growing from the centre
    renderer.Translate(2.0f, 0.0f, 0.0f);
    glColor3f(1, 1, 1);
    renderer.DrawBox(progress.barHalfWidth, 0.2f, 0.0f);
    renderer.PopMatrix();

    renderer.Present();
}
