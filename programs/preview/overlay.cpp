/*
 * Draws the reload errors as a band at the top and the session's state as a panel at the bottom.
 * Both drawing functions settle their layout first, then create an OverlayState, and only then
 * call fill() and text(), which rely on its blending and 2D coordinates. The panel's height
 * depends on its scenes and problems, so its top is worked out before anything is drawn. Depth
 * testing is off, so the order of calls decides what covers what.
 */
#include "programs/preview/overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "playback/demo.h"
#include "model/demo_time.h"
#include "programs/preview/preview_session.h"
#include "programs/preview/text_wrap.h"
#include "programs/preview/timeline_marks.h"
#include "renderers/renderer_gl.h"
#include "programs/preview/track_curves.h"

namespace {
constexpr int kLine = 14;         // the font is 12 pixels high
constexpr int kMaxChars = 110;    // what fits on 800 pixels
constexpr int kLabelWidth = 120;  // scene names left of the timeline
constexpr int kMaxRowsHeight = 180;
constexpr int kMaxProblemLines = 8;  // the problems' lines, wrapped, below the timeline
constexpr int kRulerHeight = kLine;  // the bars' numbers above the scenes, when the demo has a tempo

struct Colour {
    float r, g, b, a;
};

void fill(float left, float top, float right, float bottom, Colour c) {
    glColor4f(c.r, c.g, c.b, c.a);
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

// A limit of 110 keeps 107 characters and adds three dots. chars must be at least 3, as the
// subtraction is unsigned.
std::string cut(std::string text, size_t chars = kMaxChars) {
    if (text.size() > chars) text = text.substr(0, chars - 3) + "...";
    return text;
}

// Bars stronger than beats, rows faintest; orders stand out from the bars they may fall on.
Colour markColour(TimelineMark::Kind kind) {
    switch (kind) {
    case TimelineMark::Kind::Row: return {0.5f, 0.5f, 0.55f, 0.2f};
    case TimelineMark::Kind::Order: return {0.35f, 0.85f, 0.45f, 0.6f};
    case TimelineMark::Kind::Beat: return {0.6f, 0.6f, 0.7f, 0.35f};
    case TimelineMark::Kind::Bar: break;
    }
    return {0.85f, 0.85f, 0.95f, 0.7f};
}

std::string seconds(int32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
    return text;
}

// Everything the overlay changes, saved and restored around it, in 2D coordinates.
class OverlayState {
public:
    explicit OverlayState(TRendererGL& renderer) : renderer_(renderer) {
        // The colour-buffer bit covers the blend function and the current bit the colour that
        // fill() sets; any further state changed here needs its bit in this mask.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        renderer_.Begin2D();
    }
    ~OverlayState() {
        // Undone in reverse: Begin2D came after the push, so End2D comes before the pop.
        renderer_.End2D();
        glPopAttrib();
    }

private:
    TRendererGL& renderer_;
};

void text(TRendererGL& renderer, int x, int y, const std::string& line) {
    renderer.DrawText(x, y, cut(line).c_str());
}
}  // namespace

void DrawReloadErrors(TRendererGL& renderer, const PreviewSession& session) {
    std::vector<std::string> messages = session.crashReport();
    if (!session.demoError().empty())
        messages.push_back(session.demoError() +
                           (session.hasGoodDemo() ? " (the last good demo plays on)" : " (waiting for it to be mended)"));
    for (const std::string& error : session.pluginErrors()) messages.push_back(error);
    // Returns before any OpenGL state is touched, so a frame without errors costs no state change.
    if (messages.empty()) return;
    std::vector<std::string> lines;
    for (const std::string& message : messages)
        for (std::string& line : WrapText(message, kMaxChars)) lines.push_back(std::move(line));
    OverlayState state(renderer);
    fill(0, 0, 800, 8 + kLine * static_cast<float>(lines.size()), {0.5f, 0, 0, 0.85f});
    for (size_t i = 0; i < lines.size(); ++i) text(renderer, 6, kLine * static_cast<int>(i + 1), lines[i]);
}

void DrawOverlay(TRendererGL& renderer, PreviewSession& session, int32_t framesPerSecond) {
    const TDemo& demo = session.Demo();
    const int32_t now = session.timeNow();
    // Comes before length() is read: problems() collects a finished inspection, which brings a new
    // length too. It may also start the next inspection, so the session cannot be const here.
    const std::vector<Problem>& problems = session.problems();
    const int32_t scenes = demo.SceneCount();

    // The timeline runs from 0 to the last block's end, or on to the demo's length or the time
    // when those are later.
    const std::optional<DemoPlayLength>& length = session.length();
    const int32_t lengthMs = length ? static_cast<int32_t>(std::min<int64_t>(length->milliseconds, INT32_MAX)) : 0;
    // At least one second, so the divisions by endMs below never meet zero.
    int32_t endMs = std::max({now, 1000, lengthMs});
    for (const auto& scene : demo.model().Scenes)
        for (const RDemoBlock& block : scene->Blocks) endMs = std::max(endMs, BlockBoundToMilliseconds(block.BlockEnd));
    // 10 scenes would get 18 pixels and are held to 12; 20 get 9; beyond 90 the minimum of 2
    // applies and the rows together exceed kMaxRowsHeight.
    const float rowHeight = scenes > 0 ? std::clamp(static_cast<float>(kMaxRowsHeight) / scenes, 2.0f, 12.0f) : 0;
    // Whole problems, each wrapped, as many as fit; then a line for the rest.
    std::vector<std::string> problemText;
    size_t shownProblems = 0;
    for (; shownProblems < problems.size(); ++shownProblems) {
        const Problem& problem = problems[shownProblems];
        std::vector<std::string> lines = WrapText(problem.where + ": " + problem.message, kMaxChars);
        const size_t rest = shownProblems + 1 < problems.size() ? 1 : 0;  // room kept for "... more"
        // With 7 lines used and two one-line problems left, 7 + 1 + 1 passes 8, so the eighth line
        // says that 2 more follow; a single one left would fit. The first problem is taken whole
        // whatever its length.
        if (problemText.size() + lines.size() + rest > kMaxProblemLines && shownProblems > 0) break;
        for (std::string& line : lines) problemText.push_back(std::move(line));
    }
    if (shownProblems < problems.size())
        problemText.push_back("... and " + std::to_string(problems.size() - shownProblems) +
                              " more (vantor2-inspect lists them all)");
    const int problemLines = static_cast<int>(problemText.size());
    const float rowsHeight = rowHeight * scenes;
    const MusicalGrid& grid = session.musicalGrid();
    const float ruler = grid.hasBeats() || grid.hasRows() ? kRulerHeight : 0;
    // The terms are the strips and gaps drawn further down, so a height changed there must change
    // here as well. With 10 scenes, no tempo and no problems the sum is 152, top is 448 and the
    // rows start at 472.
    const float top = 600 - (6 + kLine + 4 + ruler + rowsHeight + 4 + kLine * problemLines + 4);
    const float rowsTop = top + 6 + kLine + 4 + ruler, rulerTop = rowsTop - ruler;
    const float left = kLabelWidth + 10, right = 790;
    // Times outside the axis land on its ends. With endMs at 10000, 5000 ms gives 130 + 660 / 2 =
    // 460.
    auto xOf = [&](int32_t ms) { return left + (right - left) * std::clamp(ms, 0, endMs) / static_cast<float>(endMs); };
    auto xOfMs = [&](double ms) { return left + (right - left) * static_cast<float>(std::clamp(ms, 0.0, double(endMs)) / endMs); };

    // The music's lines, under the tracks' curves and the scenes' blocks.
    const std::vector<TimelineMark> marks = TimelineMarks(grid, endMs, right - left);
    auto drawMarks = [&](float from, float to) {
        for (const TimelineMark& mark : marks) {
            // A whole pixel, so the one-pixel line fills one column instead of straddling two.
            const float x = std::floor(xOfMs(mark.ms));
            fill(x, from, x + 1, to, markColour(mark.kind));
        }
    };

    OverlayState state(renderer);
    fill(0, top, 800, 600, {0, 0, 0, 0.85f});
    DrawTrackCurves(renderer, session.controllers(), now, endMs, {left, right, top}, drawMarks);

    const PreviewSession::Loop& loop = session.loopRange();
    const std::string position = session.positionText(now);
    // The exit line is tested before paused(), because demoEnded() pauses as well and the plain
    // text would hide the reason.
    std::string status = seconds(now) + (length ? " / " + seconds(lengthMs) : "") + (position.empty() ? "" : "   " + position) +
                         (session.atExitLine() ? "   paused at the exit line (Space goes on)"
                          : session.paused()   ? "   paused"
                                               : "   playing");
    // A loop of 4 bars from bar 5 reads "5 - 8"; with bars at 0 a scene's block is looped, shown
    // by its times.
    if (loop.on && loop.bars > 0)
        status += "   loop bar " + std::to_string(loop.firstBar) +
                  (loop.bars > 1 ? " - " + std::to_string(loop.firstBar + loop.bars - 1) : "");
    else if (loop.on)
        status += "   loop " + seconds(BlockBoundToMilliseconds(loop.start)) + " - " +
                  seconds(BlockBoundToMilliseconds(loop.end)) + " (scene " + std::to_string(loop.scene) + ")";
    if (session.chosenScene() >= 0) status += "   L loops scene " + std::to_string(session.chosenScene());
    status += "   " + std::to_string(framesPerSecond) + " FPS";
    text(renderer, 6, static_cast<int>(top) + 6 + 11, status);

    drawMarks(rulerTop, rowsTop + rowsHeight);
    for (const TimelineMark& mark : marks) {
        const std::string number = std::to_string(mark.label);
        const int x = static_cast<int>(std::floor(xOfMs(mark.ms))) + 3;
        // A label of 0 or less leaves the mark a bare line, and a number that would pass the right
        // edge is dropped whole.
        if (mark.label > 0 && x + kMarkLabelCharPixels * static_cast<float>(number.size()) <= 800)
            text(renderer, x, static_cast<int>(rulerTop) + 11, number);
    }
    // Tinted before the blocks are drawn, so that they lie over it.
    if (loop.on)
        fill(xOf(loop.startMs), rulerTop, xOf(loop.endMs), rowsTop + rowsHeight, {0.2f, 0.4f, 0.9f, 0.35f});
    for (int32_t i = 0; i < scenes; ++i) {
        const TDemoScene& scene = *demo.model().Scenes[i];
        const float y = rowsTop + rowHeight * i;
        // Negative when no block holds the time, so no b matches it below.
        const int32_t active = scene.FindBlock(HundredthsFromMilliseconds(now), 1);
        for (int32_t b = 0; b < scene.BlockCount(); ++b) {
            const RDemoBlock& block = scene.Blocks[b];
            if (block.BlockEnd < block.BlockStart) continue;
            const Colour colour = b == active ? Colour{0.95f, 0.75f, 0.2f, 0.9f} : Colour{0.55f, 0.55f, 0.6f, 0.8f};
            // At least a pixel wide: on a ten-minute axis of 660 pixels, a 100 ms block would
            // cover only 0.11.
            fill(xOf(BlockBoundToMilliseconds(block.BlockStart)), y + 1,
                 std::max(xOf(BlockBoundToMilliseconds(block.BlockEnd)), xOf(BlockBoundToMilliseconds(block.BlockStart)) + 1),
                 y + rowHeight - 1, colour);
        }
        if (rowHeight >= 12) text(renderer, 6, static_cast<int>(y + rowHeight - 1), cut(std::string(scene.Name.view()), 16));
    }
    // Up to 15 scenes have the 12 pixels a name needs; 16 give 11.25, and one count stands for all
    // the names.
    if (rowHeight < 12 && scenes > 0) text(renderer, 6, static_cast<int>(rowsTop) + 11, std::to_string(scenes) + " scenes");
    const float cursor = xOf(now);
    fill(cursor - 1, rowsTop - 2, cursor + 1, rowsTop + rowsHeight + 2, {1, 1, 1, 1});

    // Starts below the 4-pixel gap counted in top; each line takes the kLine reserved for it
    // there.
    int y = static_cast<int>(rowsTop + rowsHeight + 4) + 11;
    for (const std::string& line : problemText) {
        text(renderer, 6, y, line);
        y += kLine;
    }
}
