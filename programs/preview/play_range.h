// play_range.h: the preview's --from and --to: it starts at --from, and pauses at --to whenever
// the time passes it while playing, as at the demo's exit line (Space goes on past it).
//
//     PlayRange range;
//     if (std::string problem = range.take(arguments); ...)       // before the player's switches
//     if (std::string problem = range.place(demoFile); ...)       // seconds, or musical times by the source
//     ... once the demo started:  range.start(session);
//     ... before every frame:     range.beforeFrame(session);
//
// TIME is seconds ("12.5") or, when FILE is a demo source, a musical time ("bar 12 beat 3",
// "order 4 row 32") counted by that source's tempo (demo_source/command_line_time.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PreviewSession;

class PlayRange {
public:
    // Takes "--from TIME" and "--to TIME" out of `arguments`; the problem with them, or "".
    std::string take(std::vector<const char*>& arguments);
    // The times in milliseconds, musical ones by the tempo of `demoFile` when it is a source;
    // the problem with them, or "".
    std::string place(const std::string& demoFile);

    void start(PreviewSession& session);
    void beforeFrame(PreviewSession& session);

    std::optional<int32_t> fromMs() const { return from_; }
    std::optional<int32_t> toMs() const { return to_; }

private:
    std::optional<std::string> fromText_, toText_;
    std::optional<int32_t> from_, to_;
    bool musicPlaced_ = true;  // the music, started by the first frame, is put at the start's time
    int32_t lastMs_ = 0;       // the time before the last frame, to see --to passed
};
