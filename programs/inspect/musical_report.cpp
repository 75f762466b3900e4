/*
 * Fills in the musical side of a finished report from a demo source: blocks are paired with the
 * source's scenes by index, tracks by name, and positionOf turns each millisecond time into text
 * in the notation it was written in. The report must already hold its model and tracks. An empty
 * text means that a time has no musical position.
 */
#include "programs/inspect/musical_report.h"

#include "demo_source/musical_time.h"

namespace {
// The position of a time the source wrote as `form`, in that form; "" for one written in seconds.
std::string positionOf(double ms, TimeForm form, const MusicalTempo& tempo) {
    switch (form) {
        case TimeForm::Bars: return BarsAndBeatsText(ms, tempo);
        case TimeForm::Rows: return OrderAndRowText(ms, tempo);
        default: return "";
    }
}
}  // namespace

void AddMusicalTimes(const DemoInput& input, DemoReport& report) {
    if (!input.isSource()) return;
    const DemoSourcePlaces& source = input.sourcePlaces();
    const MusicalTempo& tempo = input.tempo();
    // The positions of the times the demo holds: a block's bound as the demo file's hundredths.
    report.musicalBlocks.clear();
    // Both counts bound the loop, so a report with fewer scenes than the source is read no further
    // than it goes. One entry is added per scene reached, which keeps an index in musicalBlocks
    // equal to the scene's index.
    for (size_t s = 0; s < source.scenes.size() && s < report.model.Scenes.size(); ++s) {
        const DemoSourcePlaces::Scene& at = source.scenes[s];
        const auto& blocks = report.model.Scenes[s]->Blocks;
        std::vector<DemoReport::MusicalBlock>& musical = report.musicalBlocks.emplace_back();
        for (size_t b = 0; b < blocks.size() && b < at.blockStartForms.size(); ++b)
            musical.push_back({positionOf(blocks[b].BlockStart * 10.0, at.blockStartForms[b], tempo),
                               positionOf(blocks[b].BlockEnd * 10.0, at.blockEndForms[b], tempo)});
    }
    for (size_t t = 0; t < input.tracks().size() && t < source.tracks.size(); ++t) {
        const DemoSourcePlaces::TrackTimes& written = source.tracks[t];
        for (TrackReport& track : report.tracks) {
            if (track.name != input.tracks()[t].name) continue;
            // Repeated keys are written from each start: the times the demo holds are musical
            // when the starts are.
            TimeForm keys = written.keys;
            // With keys of form Unit, a track whose start was written in bars shows its first and
            // last key in bars; the end's form counts only when the start's is Unit too.
            if (keys == TimeForm::Unit) keys = written.from != TimeForm::Unit ? written.from : written.to;
            track.firstMusical = positionOf(track.firstMs, keys, tempo);
            track.lastMusical = positionOf(track.lastMs, keys, tempo);
            using Repeat = DemoSourcePlaces::TrackTimes::Repeat;
            TrackReport::Repeat& repeat = track.repeat;
            // The key positions are set by now, so a track without a repeat leaves only its repeat
            // fields as they were. Either break ends the search at the first report track of that
            // name.
            if (written.repeat == Repeat::None) break;
            repeat.kind = written.repeat == Repeat::Steps ? TrackReport::Repeat::Kind::Steps : TrackReport::Repeat::Kind::Notes;
            repeat.everyMs = written.everyMs;
            repeat.everyMusical = written.every;
            repeat.notesOf = written.ofChannel ? "channel" : "instrument";
            repeat.number = written.notesOf;
            repeat.hasFrom = written.fromMs.has_value();
            repeat.hasTo = written.toMs.has_value();
            // A missing bound becomes 0, which is also a possible time; hasFrom and hasTo tell the
            // two apart.
            repeat.fromMs = written.fromMs.value_or(0);
            repeat.toMs = written.toMs.value_or(0);
            if (repeat.hasFrom) repeat.fromMusical = positionOf(repeat.fromMs, written.from, tempo);
            if (repeat.hasTo) repeat.toMusical = positionOf(repeat.toMs, written.to, tempo);
            break;
        }
    }
}
