/*
 * Turns a start and an end time from the command line into a seek and a pause in a running
 * session. take() keeps the texts, place() turns them into milliseconds, start() seeks and
 * beforeFrame() watches for the end, in that order. A returned text is a problem; an empty one
 * means success.
 */
#include "programs/preview/play_range.h"

#include <cmath>
#include <cstring>

#include "demo_source/command_line_time.h"
#include "demo_source/demo_input.h"
#include "playback/demo.h"
#include "programs/preview/preview_session.h"

std::string PlayRange::take(std::vector<const char*>& arguments) {
    for (size_t i = 1; i < arguments.size();) {
        const bool from = std::strcmp(arguments[i], "--from") == 0, to = std::strcmp(arguments[i], "--to") == 0;
        if (!from && !to) {
            ++i;
            continue;
        }
        if (i + 1 == arguments.size()) return std::string(arguments[i]) + " needs a time";
        (from ? fromText_ : toText_) = arguments[i + 1];
        // i stays put, as the argument after the pair has moved into its place.
        arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i) + 2);
    }
    return "";
}

std::string PlayRange::place(const std::string& demoFile) {
    if (!fromText_ && !toText_) return "";
    std::optional<MusicalTempo> tempo;
    // The source's tempo is read only when a musical time needs it.
    const bool musical = (fromText_ && IsMusicalTime(*fromText_)) || (toText_ && IsMusicalTime(*toText_));
    if (musical && IsDemoSourcePath(demoFile)) {
        try {
            tempo = SourceTempo(demoFile);
        } catch (const DemoSourceError& error) {
            return std::string("the source that counts musical times does not build: ") + error.what();
        }
        if (!tempo) return demoFile + ": no such source, to count musical times by";
    }
    std::string problem;
    for (const bool from : {true, false}) {
        const std::optional<std::string>& text = from ? fromText_ : toText_;
        if (!text) continue;
        double seconds = 0;
        if (!ReadCommandLineTime(from ? "--from" : "--to", *text, tempo ? &*tempo : nullptr, seconds, problem)) return problem;
        (from ? from_ : to_) = static_cast<int32_t>(std::llround(seconds * 1000));
    }
    // Compared after rounding to milliseconds, so 1.0001 and 1.0004 seconds count as equal and are
    // refused.
    if (from_ && to_ && *to_ <= *from_) return "--to must come after --from";
    return "";
}

void PlayRange::start(PreviewSession& session) {
    lastMs_ = session.timeNow();
    if (!from_) return;
    session.seekTo(*from_);
    lastMs_ = *from_;
    musicPlaced_ = false;
}

void PlayRange::beforeFrame(PreviewSession& session) {
    if (!musicPlaced_ && session.Demo().music().Playing()) {
        session.seekTo(session.timeNow());
        musicPlaced_ = true;
    }
    const int32_t now = session.timeNow(), last = lastMs_;
    lastMs_ = now;
    // Only a time that passes --to while playing stops there: a demo paused beyond it and
    // resumed goes on.
    if (to_ && !session.paused() && last < *to_ && now >= *to_) {
        session.setPaused(true);
        session.seekTo(*to_);  // the frames to come show --to itself
        // With --to at 10000, a step from 9990 to 10007 pauses and goes back to 10000; lastMs_
        // then equals --to, so resuming does not stop there again.
        lastMs_ = *to_;
    }
}
