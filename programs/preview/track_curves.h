// track_curves.h: the controller tracks drawn over the overlay's timeline: a row for each track
// above the panel, its curve over the same seconds axis (scaled to the track's own range), a dot
// at the current time, and its name and current value at the left.
//
//     DrawTrackCurves(renderer, session.controllers(), now, endMs, {130, 790, panelTop});
//
// Called inside the overlay's drawing, with its 2D state in force (overlay.cpp).
#pragma once

#include <cstdint>
#include <functional>

class TRendererGL;
class ControllerSync;

struct TimelineAxis {
    float left, right;  // x of 0 ms and of the axis' end
    float bottom;       // the rows stand above this y
};

// At most this many rows; more tracks are counted on a last line.
constexpr int kMaxTrackRows = 6;

// `underlay`, when given, draws what stands under the curves between the rows' top and bottom
// (the music's bars and beats), once the rows' background is down.
void DrawTrackCurves(TRendererGL& renderer, ControllerSync& tracks, int32_t nowMs, int32_t endMs, TimelineAxis axis,
                     const std::function<void(float top, float bottom)>& underlay = {});
