// The report as one JSON document.
#include <cmath>
#include <cstdio>

#include "programs/inspect/report_output.h"

// Appends to what out already holds, one byte at a time. The bytes are read as unsigned, since
// with a signed char those from 0x80 up would be negative and pass for control bytes. Text that is
// already UTF-8 is not recognised: the two bytes C3 A9 become two characters, written as C3 83 C2
// A9.
void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c >= 0x80) {
            // U+0080 to U+00FF in UTF-8: two bytes.
            out += static_cast<char>(0xC0 | (c >> 6));
            // The lead byte carries the top two bits and this one the low six: 0xE9 gives C3 A9.
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

namespace {
// A thin chain of writes that keeps no track of nesting or commas: callers place every brace,
// bracket and comma through raw, and only string escapes its text. It refers to the buffer, which
// must outlive it.
class Json {
public:
    explicit Json(OutputBuffer& out) : out_(out) {}

    Json& string(std::string_view bytes) {
        // One scratch string serves all calls, so its storage is reused; it has to be emptied
        // because AppendJsonString appends.
        scratch_.clear();
        AppendJsonString(scratch_, bytes);
        out_ << scratch_;
        return *this;
    }
    Json& key(std::string_view name) {  // names are plain ASCII
        out_ << '"' << name << "\":";
        return *this;
    }
    Json& raw(std::string_view text) {
        out_ << text;
        return *this;
    }
    Json& number(int64_t n) {
        out_ << n;
        return *this;
    }
    Json& seconds(double s) {
        // JSON has no form for NaN or infinity, so they become null.
        if (!std::isfinite(s)) return raw("null");
        char text[48];
        std::snprintf(text, sizeof text, "%.3f", s);
        return raw(text);
    }
    Json& boolean(bool b) { return raw(b ? "true" : "false"); }

private:
    OutputBuffer& out_;
    std::string scratch_;
};

// Writes the whole object even when there is no file, so a reader finds the same keys each time.
void writeMusic(Json& json, const MusicReport& music) {
    const MusicFileProbe& p = music.probe;
    json.raw("{").key("file").string(music.file);
    json.raw(",").key("found").boolean(p.found);
    json.raw(",").key("format");
    if (p.format.empty()) json.raw("null");
    else json.string(p.format);
    json.raw(",").key("seconds");
    // A length of zero or less counts as unknown and becomes null, not 0.000.
    if (p.seconds > 0) json.seconds(p.seconds);
    else json.raw("null");
    json.raw(",").key("decodes").boolean(p.decodes);
    json.raw(",").key("error").string(p.error).raw("}");
}

// Writes the member with no comma on either side; the caller sets those. Within a layer, "lines"
// and "targets" have the same length, so entry n of one belongs to entry n of the other.
void writeScenes(const DemoReport& report, Json& json) {
    const DemoModel& model = report.model;
    json.key("scenes").raw("[");
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        const TDemoScene& scene = *model.Scenes[static_cast<size_t>(i)];
        json.raw(i ? ",{" : "{").key("name").string(scene.Name.str()).raw(",").key("blocks").raw("[");
        for (size_t b = 0; b < scene.Blocks.size(); ++b) {
            json.raw(b ? ",{" : "{")
                .key("start_ms").number(int64_t{scene.Blocks[b].BlockStart} * 10)
                .raw(",").key("end_ms").number(int64_t{scene.Blocks[b].BlockEnd} * 10);
            // A bound the source wrote in bars and beats or in orders and rows, as that position.
            const DemoReport::MusicalBlock* musical =
                static_cast<size_t>(i) < report.musicalBlocks.size() && b < report.musicalBlocks[static_cast<size_t>(i)].size()
                    ? &report.musicalBlocks[static_cast<size_t>(i)][b]
                    : nullptr;
            // Unlike most members, the musical bounds are left out when there is no position, so
            // readers must not expect the keys.
            if (musical && !musical->start.empty()) json.raw(",").key("start_musical").string(musical->start);
            if (musical && !musical->end.empty()) json.raw(",").key("end_musical").string(musical->end);
            json.raw("}");
        }
        json.raw("],").key("layers").raw("[");
        for (int32_t k = 0; k < scene.LayerCount(); ++k) {
            const TDemoLayer& layer = *scene.Layers[static_cast<size_t>(k)];
            const TFX& effect = layer.Effect;
            json.raw(k ? ",{" : "{").key("name").string(layer.Name.str()).raw(",").key("plugins").raw("[");
            for (int32_t p = 0; p < effect.Plugins.Count(); ++p)
                json.raw(p ? "," : "").string(effect.Plugins.Items()[static_cast<size_t>(p)]);
            json.raw("],").key("lines").raw("[");
            for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n)
                json.raw(n ? "," : "").string(effect.CompiledStack.Items()[static_cast<size_t>(n)]);
            json.raw("],").key("targets").raw("[");
            // The targets may be null as a whole, and then each line's entry is null. Otherwise a
            // value from 0 up is an index into report.plugins, and the negative codes, which
            // TargetText puts into words, all become null here.
            const int32_t* targets = report.layerTargets(i, k);
            for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
                json.raw(n ? "," : "");
                if (targets && targets[n] >= 0) json.string(report.plugins[static_cast<size_t>(targets[n])].name);
                else json.raw("null");
            }
            json.raw("]}");
        }
        json.raw("]}");
    }
    json.raw("]");
}
}  // namespace

// Does not look at report.opened, as the text report does: every top-level member is written
// whatever the state of the demo, so the document keeps one shape.
void WriteReportJson(const DemoReport& report, OutputBuffer& out) {
    Json json(out);
    const DemoModel& model = report.model;
    json.raw("{").key("demo").string(report.demoFile);
    json.raw(",").key("title").string(model.HeaderText1);
    json.raw(",").key("loading_text").string(model.LoadingText);
    json.raw(",").key("fifth_text").string(model.HeaderText5);
    json.raw(",").key("music");
    writeMusic(json, report.music);
    json.raw(",").key("loading_music");
    writeMusic(json, report.loadingMusic);
    json.raw(",");
    writeScenes(report, json);

    json.raw(",").key("plugins").raw("[");
    for (size_t p = 0; p < report.plugins.size(); ++p) {
        const PluginReport& plugin = report.plugins[p];
        json.raw(p ? ",{" : "{").key("name").string(plugin.name);
        json.raw(",").key("path").string(plugin.probe.path);
        json.raw(",").key("found").boolean(plugin.probe.found);
        json.raw(",").key("loads").boolean(plugin.loads());
        json.raw(",").key("error");
        // The error is null exactly when the plug-in loads, whatever text the probe holds.
        if (plugin.loads()) json.raw("null");
        else json.string(plugin.probe.error);
        json.raw(",").key("exports").raw("[");
        for (size_t e = 0; e < plugin.probe.exports.size(); ++e) json.raw(e ? "," : "").string(plugin.probe.exports[e]);
        json.raw("]}");
    }
    json.raw("],");
    // The tracks member brings no commas of its own: the one before it is written above, the one
    // after it with "end_ms".
    WriteTracksJson(report, out);
    json.raw(",").key("end_ms");
    if (report.endMs) json.number(*report.endMs);
    else json.raw("null");
    // How long it plays: its own end, or the end of its music (length_by "music"); null: unbounded.
    json.raw(",").key("length_ms");
    // An absent length is null, while a length of 0 is written as 0; "length_by" below is null in
    // the same case.
    if (report.length) json.number(report.length->milliseconds);
    else json.raw("null");
    json.raw(",").key("length_by");
    if (report.length) json.string(report.length->musicEnds ? "music" : "demo");
    else json.raw("null");

    json.raw(",").key("problems").raw("[");
    for (size_t p = 0; p < report.problems.size(); ++p) {
        const Problem& problem = report.problems[p];
        json.raw(p ? ",{" : "{").key("severity").string(problem.severity == Problem::Severity::Error ? "error" : "warning");
        json.raw(",").key("where").string(problem.where);
        json.raw(",").key("message").string(problem.message).raw("}");
    }
    json.raw("],").key("notes").raw("[");
    for (size_t n = 0; n < report.notes.size(); ++n) json.raw(n ? "," : "").string(report.notes[n]);
    json.raw("]}\n");
}
