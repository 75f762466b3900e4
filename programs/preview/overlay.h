// overlay.h: what the preview draws over the demo's frame, in 800 x 600 overlay coordinates.
//
//     DrawReloadErrors(renderer, session);          // always: a crash, a bad demo file, plug-ins that do not load
//     if (session.overlayVisible()) DrawOverlay(renderer, session, framesPerSecond);
//
// The overlay is a panel at the bottom: the time (and the position in the music), paused state,
// loop and frame rate on one line, a timeline with one row per scene and its blocks, the current
// time and the loop's range, then the problems the inspector finds; above the panel, the
// controller tracks as curves over the same axis (track_curves.h). With a tempo the music's
// bars, beats and rows stand under both (timeline_marks.h), bars numbered in a strip above the
// scenes. Both leave the OpenGL state as they found it.
#pragma once

#include <cstdint>

class TRendererGL;
class PreviewSession;

void DrawReloadErrors(TRendererGL& renderer, const PreviewSession& session);
void DrawOverlay(TRendererGL& renderer, PreviewSession& session, int32_t framesPerSecond);
