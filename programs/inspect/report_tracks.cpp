// The controller tracks of a report, for people and for programs.
#include <charconv>

#include "programs/inspect/report_output.h"

namespace {
std::string number(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}
}  // namespace

void WriteTracksText(const DemoReport& report, OutputBuffer& out) {
    out << "\ntracks:" << (report.tracks.empty() ? " none\n" : "\n");
    for (const TrackReport& t : report.tracks) {
        out << "  '" << EscapedBytes(t.name) << "': " << t.keys << (t.keys == 1 ? " key" : " keys") << ", "
            << SecondsText(t.firstMs / 1000.0) << " s to " << SecondsText(t.lastMs / 1000.0) << " s, values "
            << number(t.low) << " to " << number(t.high) << " (" << EscapedBytes(t.where) << ")\n";
    }
}

void WriteTracksJson(const DemoReport& report, OutputBuffer& out) {
    std::string text = "\"tracks\":[";
    for (size_t i = 0; i < report.tracks.size(); ++i) {
        const TrackReport& t = report.tracks[i];
        text += i ? ",{\"name\":" : "{\"name\":";
        AppendJsonString(text, t.name);
        text += ",\"where\":";
        AppendJsonString(text, t.where);
        text += ",\"keys\":" + std::to_string(t.keys) + ",\"first_ms\":" + std::to_string(t.firstMs) +
                ",\"last_ms\":" + std::to_string(t.lastMs) + ",\"low\":" + number(t.low) + ",\"high\":" + number(t.high) + "}";
    }
    out << text << "]";
}
