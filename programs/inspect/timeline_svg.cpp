// The demo as a picture: one row per scene with its blocks on a seconds axis, the music's length
// beneath, and the demo's end marked.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/demo_end.h"
#include "programs/inspect/report_output.h"

namespace {
constexpr double kLabelWidth = 220;
constexpr double kPlotWidth = 900;
constexpr double kRowHeight = 22;
constexpr double kTop = 40;

// XML text: markup characters as entities, bytes from 0x80 as the characters U+0080 to U+00FF,
// control bytes (not allowed in XML) as '?'.
std::string xmlText(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (c >= 0x80) out += "&#" + std::to_string(c) + ";";
                else if (c < 0x20 || c == 0x7f) out += '?';
                else out += static_cast<char>(c);
        }
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A tick spacing that gives at most a dozen ticks.
double tickStep(double seconds) {
    const double steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600, 7200, 21600, 86400};
    for (double step : steps)
        if (seconds / step <= 12) return step;
    return std::ceil(seconds / 12 / 86400) * 86400;
}
}  // namespace

void WriteTimelineSvg(const DemoReport& report, OutputBuffer& out) {
    const DemoModel& model = report.model;
    // The axis reaches the last moment anything happens: a block, the music or the end.
    double axis = 1;
    for (const auto& scene : model.Scenes)
        for (const RDemoBlock& block : scene->Blocks) {
            if (const auto range = BlockActiveMilliseconds(block)) axis = std::max(axis, range->last / 1000.0);
            else axis = std::max(axis, block.BlockStart / 100.0);  // drawn from its end to its start
        }
    const MusicFileProbe& music = report.music.probe;
    if (music.seconds > 0) axis = std::max(axis, music.seconds);
    if (report.endMs) axis = std::max(axis, *report.endMs / 1000.0);
    const double step = tickStep(axis);
    axis = std::ceil(axis / step) * step;
    auto x = [&](double seconds) { return number(kLabelWidth + seconds / axis * kPlotWidth); };

    const size_t rows = model.Scenes.size() + 1;  // the scenes, then the music
    const double height = kTop + static_cast<double>(rows) * kRowHeight + 30;
    const double width = kLabelWidth + kPlotWidth + 20;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\"" << number(height)
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"8\" y=\"18\" font-size=\"14\" font-weight=\"bold\">" << xmlText(model.HeaderText1) << "</text>\n";

    // The seconds axis, with a grid line at each tick.
    const double bottom = kTop + static_cast<double>(rows) * kRowHeight;
    for (double t = 0; t <= axis + step / 2; t += step) {
        out << "<line x1=\"" << x(t) << "\" y1=\"" << number(kTop - 6) << "\" x2=\"" << x(t) << "\" y2=\"" << number(bottom)
            << "\" stroke=\"#ddd\"/>\n";
        out << "<text x=\"" << x(t) << "\" y=\"" << number(kTop - 10) << "\" text-anchor=\"middle\" fill=\"#555\">"
            << number(t).substr(0, number(t).size() - 2) << " s</text>\n";
    }

    for (size_t i = 0; i < model.Scenes.size(); ++i) {
        const TDemoScene& scene = *model.Scenes[i];
        const double y = kTop + static_cast<double>(i) * kRowHeight;
        out << "<text x=\"8\" y=\"" << number(y + 15) << "\">" << i << " " << xmlText(scene.Name.str()) << "</text>\n";
        for (const RDemoBlock& block : scene.Blocks) {
            const auto range = BlockActiveMilliseconds(block);
            if (!range) {
                // A block that ends before it starts is never active, but it is still the author's
                // block: drawn as an outline from its end to its start, so the row is not empty.
                if (block.BlockEnd < block.BlockStart && block.BlockStart > 0) {
                    const double from = std::max(0, block.BlockEnd) / 100.0;
                    const double to = block.BlockStart / 100.0;
                    out << "<rect x=\"" << x(from) << "\" y=\"" << number(y + 3) << "\" width=\""
                        << number(std::max(1.0, (to - from) / axis * kPlotWidth)) << "\" height=\""
                        << number(kRowHeight - 6)
                        << "\" fill=\"none\" stroke=\"#c00\" stroke-dasharray=\"4 3\"><title>"
                        << xmlText(scene.Name.str()) << ": " << SecondsText(block.BlockStart / 100.0) << " s to "
                        << SecondsText(block.BlockEnd / 100.0)
                        << " s: ends before it starts, never active</title></rect>\n";
                }
                continue;
            }
            const double from = range->first / 1000.0;
            const double to = range->last / 1000.0;
            out << "<rect x=\"" << x(from) << "\" y=\"" << number(y + 3) << "\" width=\""
                << number(std::max(1.0, (to - from) / axis * kPlotWidth)) << "\" height=\"" << number(kRowHeight - 6)
                << "\" fill=\"" << (SceneEndsDemo(scene) ? "#e07a5f" : "#3d85c6") << "\"><title>"
                << xmlText(scene.Name.str()) << ": " << SecondsText(block.BlockStart / 100.0) << " s to "
                << SecondsText(block.BlockEnd / 100.0) << " s</title></rect>\n";
        }
    }

    const double musicY = kTop + static_cast<double>(model.Scenes.size()) * kRowHeight;
    out << "<text x=\"8\" y=\"" << number(musicY + 15) << "\">music</text>\n";
    if (music.seconds > 0)
        out << "<rect x=\"" << x(0) << "\" y=\"" << number(musicY + 6) << "\" width=\"" << number(music.seconds / axis * kPlotWidth)
            << "\" height=\"" << number(kRowHeight - 12) << "\" fill=\"#6aa84f\"><title>" << xmlText(report.music.file) << ": "
            << xmlText(music.format) << ", " << SecondsText(music.seconds) << " s</title></rect>\n";
    else
        out << "<text x=\"" << x(0) << "\" y=\"" << number(musicY + 15) << "\" fill=\"#999\">"
            << (report.music.file.empty() ? "none" : "length unknown") << "</text>\n";

    if (report.endMs) {
        const double end = *report.endMs / 1000.0;
        out << "<line x1=\"" << x(end) << "\" y1=\"" << number(kTop - 6) << "\" x2=\"" << x(end) << "\" y2=\"" << number(bottom)
            << "\" stroke=\"#c00\" stroke-width=\"2\"/>\n";
        out << "<text x=\"" << x(end) << "\" y=\"" << number(bottom + 16) << "\" text-anchor=\"middle\" fill=\"#c00\">end "
            << SecondsText(end) << " s</text>\n";
    } else {
        out << "<text x=\"" << x(0) << "\" y=\"" << number(bottom + 16) << "\" fill=\"#c00\">the demo never ends by itself</text>\n";
    }
    out << "</svg>\n";
}
