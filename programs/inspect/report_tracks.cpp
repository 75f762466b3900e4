// The controller tracks of a report, for people and for programs.
#include <charconv>

#include "programs/inspect/report_output.h"

namespace {
// Gives the shortest decimal that reads back as the same double, with a point whatever the locale:
// 0.1 becomes "0.1", not "0.100000" as std::to_string would write it. A failed conversion gives
// "0".
std::string number(double value) {
    char text[64];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}
}  // namespace

// An empty position adds nothing, so the callers append the result without a test of their own.
std::string MusicalBeside(const std::string& position) { return position.empty() ? "" : " (" + position + ")"; }

void WriteTracksText(const DemoReport& report, OutputBuffer& out) {
    out << "\ntracks:" << (report.tracks.empty() ? " none\n" : "\n");
    for (const TrackReport& t : report.tracks) {
        // Dividing by 1000.0 keeps the fraction: 1500 ms is passed on as 1.5 s.
        out << "  '" << EscapedBytes(t.name) << "': " << t.keys << (t.keys == 1 ? " key" : " keys") << ", "
            << SecondsText(t.firstMs / 1000.0) << " s" << MusicalBeside(t.firstMusical) << " to "
            << SecondsText(t.lastMs / 1000.0) << " s" << MusicalBeside(t.lastMusical) << ", values " << number(t.low)
            << " to " << number(t.high) << " (" << EscapedBytes(t.where) << ")\n";
        const TrackReport::Repeat& r = t.repeat;
        // The track's own line is already closed above, so a track without a repeat needs nothing
        // more.
        if (r.kind == TrackReport::Repeat::Kind::None) continue;
        out << "    repeated ";
        if (r.kind == TrackReport::Repeat::Kind::Steps)
            out << "every " << SecondsText(r.everyMs / 1000.0) << " s" << MusicalBeside(r.everyMusical);
        else
            out << "at the notes of " << r.notesOf << " " << r.number;
        if (r.hasFrom) out << " from " << SecondsText(r.fromMs / 1000.0) << " s" << MusicalBeside(r.fromMusical);
        if (r.hasTo) out << " to " << SecondsText(r.toMs / 1000.0) << " s" << MusicalBeside(r.toMusical);
        out << "\n";
    }
}

namespace {
// `,"name":"text"` when the text is not empty.
void appendMusical(std::string& text, const char* name, const std::string& position) {
    // The member brings its own leading comma, so it must follow another member; leaving it out
    // whole keeps the object valid JSON.
    if (position.empty()) return;
    text += std::string(",\"") + name + "\":";
    AppendJsonString(text, position);
}
}  // namespace

void WriteTracksJson(const DemoReport& report, OutputBuffer& out) {
    // This builds one member, not a whole document: the caller supplies the braces and commas
    // around it.
    std::string text = "\"tracks\":[";
    for (size_t i = 0; i < report.tracks.size(); ++i) {
        const TrackReport& t = report.tracks[i];
        // The comma goes before the second and later objects, so none trails the last, and a
        // report without tracks gives [].
        text += i ? ",{\"name\":" : "{\"name\":";
        AppendJsonString(text, t.name);
        text += ",\"where\":";
        AppendJsonString(text, t.where);
        text += ",\"keys\":" + std::to_string(t.keys) + ",\"first_ms\":" + std::to_string(t.firstMs);
        appendMusical(text, "first_musical", t.firstMusical);
        text += ",\"last_ms\":" + std::to_string(t.lastMs);
        appendMusical(text, "last_musical", t.lastMusical);
        text += ",\"low\":" + number(t.low) + ",\"high\":" + number(t.high);
        const TrackReport::Repeat& r = t.repeat;
        if (r.kind != TrackReport::Repeat::Kind::None) {
            text += ",\"repeat\":{";
            if (r.kind == TrackReport::Repeat::Kind::Steps) {
                text += "\"every_ms\":" + number(r.everyMs);
                appendMusical(text, "every_musical", r.everyMusical);
            } else {
                text += "\"notes_of\":";
                AppendJsonString(text, r.notesOf);
                text += ",\"number\":" + std::to_string(r.number);
            }
            // A missing bound leaves its key out, so a reader can tell no bound from a bound at 0.
            if (r.hasFrom) text += ",\"from_ms\":" + number(r.fromMs);
            appendMusical(text, "from_musical", r.fromMusical);
            if (r.hasTo) text += ",\"to_ms\":" + number(r.toMs);
            appendMusical(text, "to_musical", r.toMusical);
            text += "}";
        }
        text += "}";
    }
    out << text << "]";
}
