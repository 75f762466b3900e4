/*
 * Draws the controller tracks as rows stacked above axis.bottom, in immediate-mode OpenGL. The
 * background and the caller's underlay go down first, then each row gets its base line, sampled
 * curve, marker at the current time and label, so later parts cover earlier ones. Time maps to x
 * in the same way for all rows, while y is scaled for each track.
 */
#include "programs/preview/track_curves.h"

#include <GL/gl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "programs/preview/controller_sync.h"
#include "renderers/renderer_gl.h"

namespace {
constexpr float kRowHeight = 22;
constexpr float kStepPixels = 2;  // one sample of the curve every two pixels

// Four significant digits, whatever the locale: 1234.56 gives "1235", and 12345.6 gives
// "1.235e+04".
std::string valueText(double v) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 4);
    return error == std::errc{} ? std::string(text, end) : std::string("?");
}
}  // namespace

void DrawTrackCurves(TRendererGL& renderer, ControllerSync& tracks, int32_t nowMs, int32_t endMs, TimelineAxis axis,
                     const std::function<void(float top, float bottom)>& underlay) {
    const vantor2_controllers* set = tracks.tracks();
    const int count = vantor2_controllers_count(set);
    if (count == 0 || endMs <= 0) return;
    // Nine tracks make six rows and one line for the other three: 7 * 22 = 154 pixels.
    const int rows = std::min(count, kMaxTrackRows) + (count > kMaxTrackRows ? 1 : 0);
    const float top = axis.bottom - kRowHeight * static_cast<float>(rows);
    glColor4f(0, 0, 0, 0.85f);
    glRectf(0, top, 800, axis.bottom);
    if (underlay) underlay(top, axis.bottom);
    auto xOf = [&](double ms) {
        // Times outside the demo stay at the axis' ends. With an axis from 130 to 790, 30000 of
        // 60000 ms falls on 460.
        return axis.left + (axis.right - axis.left) * static_cast<float>(std::clamp(ms, 0.0, double(endMs)) / endMs);
    };
    for (int t = 0; t < std::min(count, kMaxTrackRows); ++t) {
        const char* name = vantor2_controllers_name(set, t);
        vantor2_track* track = tracks.track(name);
        // The range is that of the keys, not of the curve between them; key 0 starts it.
        double low = vantor2_controllers_key(set, t, 0).value, high = low;
        for (int k = 1; k < vantor2_controllers_key_count(set, t); ++k) {
            low = std::min(low, vantor2_controllers_key(set, t, k).value);
            high = std::max(high, vantor2_controllers_key(set, t, k).value);
        }
        const float rowTop = top + kRowHeight * static_cast<float>(t) + 3, rowBottom = rowTop + kRowHeight - 6;
        auto yOf = [&](double v) {
            // A track with one constant value would divide by zero here, so it runs along the
            // middle of its row. Otherwise, in a range of 0 to 10, 2.5 stands 4 pixels above the
            // bottom of the 16.
            const double u = high > low ? (v - low) / (high - low) : 0.5;
            return rowBottom - static_cast<float>(u) * (rowBottom - rowTop);
        };
        glColor4f(0.25f, 0.25f, 0.3f, 1);
        glRectf(axis.left, rowBottom, axis.right, rowBottom + 1);
        // Sampled left to right: increasing times, so every evaluation is one step of the cursor.
        glColor4f(0.45f, 0.85f, 1, 1);
        glBegin(GL_LINE_STRIP);
        for (float x = axis.left; x <= axis.right; x += kStepPixels) {
            const double ms = double(endMs) * (x - axis.left) / (axis.right - axis.left);
            glVertex2f(x, yOf(vantor2_track_value(track, ms)));
        }
        glEnd();
        // Evaluated after the curve, since this time usually lies before the last sample and would
        // break the left-to-right order.
        const double now = vantor2_track_value(track, nowMs);
        glColor4f(1, 1, 1, 1);
        glRectf(xOf(nowMs) - 2, yOf(now) - 2, xOf(nowMs) + 2, yOf(now) + 2);
        std::string label = std::string(name).substr(0, 10) + " " + valueText(now);
        renderer.DrawText(6, static_cast<int>(rowTop) + 12, label.c_str());
    }
    if (count > kMaxTrackRows) {
        glColor4f(1, 1, 1, 1);
        const std::string more = "... and " + std::to_string(count - kMaxTrackRows) + " more tracks";
        renderer.DrawText(6, static_cast<int>(top + kRowHeight * kMaxTrackRows) + 15, more.c_str());
    }
}
