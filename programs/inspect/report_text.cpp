// The report for people: what the demo holds, then its problems.
#include <cstdio>

#include "programs/inspect/report_output.h"

void WritePrintable(OutputBuffer& out, std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c < 0x20 || c >= 0x7f) {
            // The first byte outside printable ASCII sends the whole string through EscapedBytes,
            // not just the rest. Nothing has been written by then, so no part appears twice.
            out << std::string_view(EscapedBytes(bytes));
            return;
        }
    out << bytes;
}

// Works in whole numbers, so no rounding can creep in. The negation is done unsigned because the
// lowest int64_t has no positive counterpart. The sign is added as text, which keeps it when the
// whole seconds are 0: -5 gives "-0.050", and 4607 gives "46.070".
std::string HundredthsAsSeconds(int64_t hundredths) {
    const uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    text += '0';
    return text;
}

// Rounds to the nearest thousandth: 1.0006 gives "1.001".
std::string SecondsText(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Fixed words, so that the millions of lines of a large demo build no string each.
std::string_view TargetText(const DemoReport& report, int32_t target) {
    // The result views fixed text, so it stays valid after the report is gone. A negative code
    // without a case of its own gives plain "nothing"; an index from 0 up gives an empty view.
    switch (target) {
        case kEndsDemo: return "ends the demo when its scene is the last one running";
        case kNoListedPlugin: return "nothing: its command word names no plug-in the demo lists";
        case kPluginNotLoaded: return "nothing: its plug-in does not load";
        case kNoExecuteExport: return "nothing: its plug-in has no ExecuteDLL";
        default: return target >= 0 ? std::string_view() : "nothing";
    }
}

namespace {
// An empty file name means no music and ends the line before the probe is looked at. For a named
// file, format, length and decoding are shown only when it was found, and a length of zero or less
// is left out.
void writeMusic(OutputBuffer& out, const char* label, const MusicReport& music) {
    out << label;
    if (music.file.empty()) {
        out << "none\n";
        return;
    }
    const MusicFileProbe& p = music.probe;
    out << "'" << EscapedBytes(music.file) << "': " << (p.found ? "found" : "not found");
    if (p.found) {
        out << ", " << (p.format.empty() ? std::string("format not recognised") : p.format);
        if (p.seconds > 0) out << ", " << SecondsText(p.seconds) << " s";
        out << ", " << (p.decodes ? "decodes" : "does not decode");
    }
    out << "\n";
}

// Scenes and layers are numbered from 0 as in the model; the same numbers are put at the end of
// the lines shown for plug-ins, so both must come from these loop counters.
void writeScenes(const DemoReport& report, OutputBuffer& out) {
    const DemoModel& model = report.model;
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        const TDemoScene& scene = *model.Scenes[static_cast<size_t>(i)];
        out << "\nscene " << i << " '";
        WritePrintable(out, scene.Name);
        out << "'\n  blocks:";
        if (scene.Blocks.empty()) out << " none";
        // Block bounds are hundredths of a second and are printed exactly. The musical texts may
        // be missing for a scene or a block, hence the two size checks before the entry is used;
        // without one only the seconds are shown.
        for (size_t b = 0; b < scene.Blocks.size(); ++b) {
            const DemoReport::MusicalBlock* musical =
                static_cast<size_t>(i) < report.musicalBlocks.size() && b < report.musicalBlocks[static_cast<size_t>(i)].size()
                    ? &report.musicalBlocks[static_cast<size_t>(i)][b]
                    : nullptr;
            out << (b ? ", " : " ") << HundredthsAsSeconds(scene.Blocks[b].BlockStart) << " s"
                << MusicalBeside(musical ? musical->start : "") << " to " << HundredthsAsSeconds(scene.Blocks[b].BlockEnd)
                << " s" << MusicalBeside(musical ? musical->end : "");
        }
        out << "\n";
        for (int32_t k = 0; k < scene.LayerCount(); ++k) {
            const TFX& effect = scene.Layers[static_cast<size_t>(k)]->Effect;
            out << "  layer " << k << " '";
            WritePrintable(out, scene.Layers[static_cast<size_t>(k)]->Name);
            out << "', plug-ins:";
            if (effect.Plugins.Count() == 0) out << " none";
            for (int32_t p = 0; p < effect.Plugins.Count(); ++p) {
                out << (p ? ", " : " ");
                WritePrintable(out, effect.Plugins.Items()[static_cast<size_t>(p)]);
            }
            out << "\n";
            // When there are no targets for the layer, each of its lines is treated as
            // kNoListedPlugin and printed as written.
            const int32_t* targets = report.layerTargets(i, k);
            for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
                const std::string_view line = effect.CompiledStack.Items()[static_cast<size_t>(n)];
                // A line that reaches a plug-in shows what the plug-in receives; any other line as written.
                const int32_t target = targets ? targets[n] : kNoListedPlugin;
                out << "    ";
                if (target >= 0) {
                    WritePrintable(out, report.plugins[static_cast<size_t>(target)].name);
                    out << " <- '";
                    // Cuts off the command word and its space, then adds the scene and layer
                    // numbers: "word 1,2" in scene 3, layer 0 shows as '1,2,3,0'. In a line
                    // without a space, find gives npos, and adding 1 wraps to 0, so the whole line
                    // is kept.
                    WritePrintable(out, line.substr(line.find(' ') + 1));
                    out << ',' << i << ',' << k << "'\n";
                } else {
                    out << "'";
                    WritePrintable(out, line);
                    out << "' -> " << TargetText(report, target) << "\n";
                }
            }
        }
    }
}
}  // namespace

// The header, scenes, plug-ins, tracks and end are printed only for a demo that was opened. The
// name, problems and notes are printed in every case.
void WriteReportText(const DemoReport& report, OutputBuffer& out) {
    out << "demo " << EscapedBytes(report.demoFile) << "\n";
    if (report.opened) {
        const DemoModel& model = report.model;
        out << "  title:         '" << EscapedBytes(model.HeaderText1) << "'\n";
        out << "  loading text:  '" << EscapedBytes(model.LoadingText) << "'\n";
        out << "  fifth text:    '" << EscapedBytes(model.HeaderText5) << "'\n";
        writeMusic(out, "  music:         ", report.music);
        writeMusic(out, "  loading music: ", report.loadingMusic);
        out << "  scenes:        " << model.SceneCount() << "\n";
        writeScenes(report, out);

        out << "\nplug-ins:" << (report.plugins.empty() ? " none\n" : "\n");
        for (const PluginReport& plugin : report.plugins) {
            out << "  '" << EscapedBytes(plugin.name) << "': " << EscapedBytes(plugin.probe.path) << ", "
                << (plugin.probe.found ? "found" : "not found");
            // Loading is reported only for a plug-in that was found; for a missing one the line
            // ends at "not found", without the probe's error.
            if (plugin.probe.found) {
                if (plugin.loads()) {
                    out << ", loads; exports:";
                    if (plugin.probe.exports.empty()) out << " none";
                    for (size_t e = 0; e < plugin.probe.exports.size(); ++e) out << (e ? ", " : " ") << plugin.probe.exports[e];
                } else {
                    out << ", does not load: " << EscapedBytes(plugin.probe.error);
                }
            }
            out << "\n";
        }

        WriteTracksText(report, out);

        out << "\nend: ";
        // Dividing by 1000.0 keeps the fraction: 46500 ms shows as 46.500 s. Without an end,
        // report.compiled separates a demo that runs on from one whose end could not be worked
        // out.
        if (report.endMs)
            out << "the demo ends by itself at " << SecondsText(*report.endMs / 1000.0) << " s (" << *report.endMs << " ms)\n";
        else
            out << (report.compiled ? "never: the demo does not end by itself\n" : "unknown: the demo does not prepare\n");
        // A length set by the demo itself gets no line here; only one set by the music does.
        if (report.length && report.length->musicEnds)
            out << "length: " << SecondsText(report.length->milliseconds / 1000.0) << " s (" << report.length->milliseconds
                << " ms), when its music ends; the player plays on until Escape, a capture stops there\n";
    }

    // Stands outside the opened block, so that a demo that could not be opened still shows why.
    out << "\nproblems:" << (report.problems.empty() ? " none\n" : "\n");
    for (const Problem& p : report.problems)
        out << "  " << (p.severity == Problem::Severity::Error ? "error" : "warning") << ": " << EscapedBytes(p.where)
            << ": " << EscapedBytes(p.message) << "\n";
    for (const std::string& note : report.notes) out << "  note: " << EscapedBytes(note) << "\n";
}
