// The demo source reader: TOML (toml++) into a DemoModel, every value checked where it stands.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>

#include "demo_source/controller_tracks.h"
#include "common/file_flags.h"
#include "demo_source/demo_source.h"
#include "demo_source/musical_time.h"
#include "demo_source/save_tracks.h"
#include "demo_source/release_settings.h"
#include "demo_source/source_text.h"
#include "demo_source/toml_characters.h"

// toml++ is used in this file alone, compiled in (header-only): the fuzzing and sanitizer
// builds then instrument it too, and the programs need no library of it at run time.
#define TOML_HEADER_ONLY 1
// With exceptions on, toml::parse returns a toml::table and throws toml::parse_error. Both parses
// below are written for that; with 0 it would return a result object to be tested instead, and
// their catch blocks would never run.
#define TOML_EXCEPTIONS 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace {

SourcePlace placeOf(const toml::source_region& region) {
    return {static_cast<int32_t>(region.begin.line), static_cast<int32_t>(region.begin.column)};
}
SourcePlace placeOf(const toml::node& node) { return placeOf(node.source()); }

// Reading order in the source: by line, then by column. It is needed because a toml::table is
// walked in the order of its keys' names, not as the source lists them.
bool before(SourcePlace a, SourcePlace b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

// Each phrase is worded to stand after "found " in a message, article included.
const char* kindOf(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string: return "a text";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number with a fraction";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::date: return "a date";
        case toml::node_type::time: return "a time of day";
        case toml::node_type::date_time: return "a date and time";
        case toml::node_type::array: return "a list";
        case toml::node_type::table: return "a table";
        default: return "nothing";
    }
}

// Text from the source or the parser inside a message, on one line as every message is: its
// control characters written as TOML escapes (a quoted key may hold "\n").
std::string oneLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Compared as unsigned: where char is signed, the bytes of a UTF-8 character would be
        // negative and pass for control characters. As it is, bytes from 0x80 up are copied
        // unchanged, so such characters stay whole.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// The demo music's rows and notes, read the first time a time or a track asks for them; shared
// with the tempo the places keep, which outlives the reading.
struct ModuleRowsOnce {
    std::string path;  // empty: the source names no music
    // Unset until the first get(). From then on it holds either the rows or an error, and failures
    // are kept just like successes.
    std::optional<ModuleRowTimes> rows;

    // Null when the music is no module (rows->error says why).
    const ModuleRowTimes* get() {
        // The probe runs at most once, and an empty path is remembered as an error in the same
        // way. The path must therefore be set before the first call: one set later would not be
        // looked at. The pointer returned points into this object and lives as long as it does.
        if (!rows) {
            if (path.empty()) rows.emplace().error = "the source names no music";
            else rows = ProbeModuleRows(path.c_str());
        }
        return rows->error.empty() ? &*rows : nullptr;
    }
};

// Reads one parsed document into the objects it was given, throwing DemoSourceError at the first
// value that does not fit. It keeps references only, so all five constructor arguments must
// outlive it. The small readers (text, integer, time and the like) check a node's type and either
// return its value or throw, so the code that calls them needs no checks of its own.
class SourceReader {
public:
    SourceReader(const std::string& name, DemoModel& model, DemoSourcePlaces& places,
                 std::vector<ControllerTrack>& tracks, DemoReleaseSettings& release)
        : name_(name), model_(model), places_(places), tracks_(tracks), release_(release) {}

    // The order matters. The tempo and the music's path come first, since any block or key may be
    // written in bars or rows; scenes come before scene_count, which is checked against them.
    // After a failure the outputs hold whatever had been read up to then.
    void read(const toml::table& root) {
        const SourcePlace start = placeOf(root);
        keys(root, "the document",
             {"title", "music", "loading_music", "loading_text", "note", "bpm", "beats_per_bar", "first_beat", "rows_per_beat",
              "scene_count", "scenes", "track", "release"});
        readTempo(root);
        const std::pair<const char*, std::string*> header[] = {{"title", &model_.HeaderText1},
                                                               {"music", &model_.MusicFile},
                                                               {"loading_music", &model_.LoadingMusicFile},
                                                               {"loading_text", &model_.LoadingText},
                                                               {"note", &model_.HeaderText5}};
        for (size_t i = 0; i < 5; ++i) {
            // Each header entry first gets the document's start as its place, so that one the
            // source leaves out still has somewhere for a message to point.
            places_.header[i] = start;
            if (const toml::node* node = root.get(header[i].first)) {
                *header[i].second = text(*node);
                places_.header[i] = placeOf(*node);
            }
        }
        // The music is named from the demo's folder, where the source stands.
        if (!model_.MusicFile.empty()) {
            // For a source "demos/a/demo.toml" and the music "song.xm" the path is
            // "demos/a/song.xm"; a source named without a folder leaves the music's name as it is.
            // This has to stand before the scenes and tracks, because the first time that needs
            // the rows probes this path and keeps the outcome.
            const size_t slash = name_.find_last_of("/\\");
            moduleRows_->path = (slash == std::string::npos ? "" : name_.substr(0, slash + 1)) + model_.MusicFile;
        }
        places_.sceneCount = start;
        if (const toml::node* scenes = root.get("scenes")) {
            places_.sceneCount = placeOf(*scenes);
            for (const toml::table* scene : tables(*scenes, "a list of scenes ([[scenes]] tables)")) readScene(*scene);
        }
        // The count is the number of scenes read, unless a scene_count below replaces it.
        model_.FileSceneCount = model_.SceneCount();
        if (const toml::node* count = root.get("scene_count")) {
            const int64_t value = integer(*count);
            // Only negative counts pass, and the lower bound keeps the cast to int32_t further
            // down from changing the value.
            if (value >= 0 || value < std::numeric_limits<int32_t>::min())
                fail(*count, "expected a scene count below 0 (a count of 0 or more is the number of scenes listed), "
                             "found " + std::to_string(value));
            if (!model_.Scenes.empty())
                fail(*count, "expected no scenes beside a scene_count below 0, found " +
                                 std::to_string(model_.SceneCount()));
            model_.FileSceneCount = static_cast<int32_t>(value);
            places_.sceneCount = placeOf(*count);
        }
        // Emptied here because the caller's vector may hold an earlier reading, and readTrack
        // looks through it for repeated names.
        tracks_.clear();
        if (const toml::node* list = root.get("track"))
            for (const toml::table* track : tables(*list, "a list of tracks ([[track]] tables)")) readTrack(*track);
        release_ = DemoReleaseSettings{};
        if (const toml::node* table = root.get("release")) readRelease(*table);
    }

private:
    // Since fail never returns, a caller may use a pointer straight after the line that refuses
    // null.
    [[noreturn]] void fail(SourcePlace at, const std::string& message) const {
        throw DemoSourceError(name_, at, message);
    }
    [[noreturn]] void fail(const toml::node& at, const std::string& message) const { fail(placeOf(at), message); }

    // Every key of the table must be one of `allowed`; the first unknown one, in the source's
    // order, is the error.
    void keys(const toml::table& table, const char* what, std::initializer_list<std::string_view> allowed) const {
        // All the table's keys are looked at, keeping the earliest unknown one by its place.
        // Stopping at the first found would report the alphabetically first, not the one a reader
        // of the source meets first.
        const toml::key* unknown = nullptr;
        for (auto&& [key, value] : table)
            if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end() &&
                (!unknown || before(placeOf(key.source()), placeOf(unknown->source()))))
                unknown = &key;
        if (!unknown) return;
        std::string list;
        size_t n = 0;
        for (std::string_view key : allowed) {
            // Joins the keys as a sentence would: "name, blocks or layers" for three, "from or to"
            // for two.
            list += n == 0 ? "" : n + 1 == allowed.size() ? " or " : ", ";
            list += key;
            ++n;
        }
        // Keys were masked before the parse like the rest of the text, so the name is unmasked to
        // show it as the source has it, and then put on one line.
        fail(placeOf(unknown->source()), std::string("expected a key of ") + what + " (" + list + "), found '" +
                                             oneLine(UnmaskCharacters(unknown->str())) + "'");
    }

    // Gives the text as the bytes the model stores. The parsed value still carries the masking
    // that ReadDemoSourceText applied, so it is unmasked first and converted after; a text that
    // cannot be converted is an error at its node.
    std::string text(const toml::node& node) const {
        const toml::value<std::string>* value = node.as_string();
        if (!value) fail(node, std::string("expected a text in double quotes, found ") + kindOf(node));
        std::string bytes, problem;
        if (!SourceTextToBytes(UnmaskCharacters(value->get()), bytes, problem)) fail(node, problem);
        return bytes;
    }

    // No conversion takes place: 4.0 is refused where 4 is expected. The range is left to the
    // caller, which must check it before narrowing the 64 bits.
    int64_t integer(const toml::node& node) const {
        const toml::value<int64_t>* value = node.as_integer();
        if (!value) fail(node, std::string("expected an integer, found ") + kindOf(node));
        return value->get();
    }

    bool flag(const toml::node& node) const {
        const toml::value<bool>* value = node.as_boolean();
        if (!value) fail(node, std::string("expected true or false, found ") + kindOf(node));
        return value->get();
    }

    // The time of a block's edge, in hundredths of a second. Track times do not come through here:
    // they keep milliseconds (see trackTime and readTrack).
    int32_t time(const toml::node& node) const {
        const toml::value<std::string>* value = node.as_string();
        if (!value)
            fail(node, std::string("expected a time with its unit in double quotes, such as \"14s\", found ") +
                           kindOf(node));
        int32_t hundredths = 0;
        std::string problem;
        const std::string typed = UnmaskCharacters(value->get());
        if (IsMusicalTime(typed)) {
            double ms = 0;
            if (!ParseMusicalTime(typed, tempo_, ms, problem)) fail(node, problem);
            // ParseMusicalTime leaves its result unrounded, so the rounding is done once, here.
            // "bar 12 beat 3" at 128 bpm is 46 beats, 21562.5 ms, which is 2156.25 and so 2156
            // hundredths.
            return static_cast<int32_t>(std::llround(ms / 10));  // the demo file's hundredths
        }
        if (!ParseSourceTime(typed, hundredths, problem)) fail(node, problem);
        return hundredths;
    }

    // The tempo that times in bars and beats are counted by: bpm, beats_per_bar, first_beat, or
    // the music's own rows when it is a module (read the first time a time needs them).
    void readTempo(const toml::table& root) {
        // The function holds the shared pointer itself, not the reader, so the copy of the tempo
        // in places_ can still ask for the rows once the reader is gone. Nothing is probed at this
        // point; the music's path is not even known yet.
        tempo_.module = [rows = moduleRows_]() { return rows->get(); };
        if (const toml::node* bpm = root.get("bpm")) {
            const std::optional<double> value = bpm->value<double>();
            // Written as a negated range so that NaN is refused too: every comparison with it is
            // false. The test for a number keeps out values of other types, while whole and
            // fractional numbers are both taken.
            if (!value || !bpm->is_number() || !(*value > 0 && *value <= 100000))
                fail(*bpm, std::string("expected bpm as a number above 0, found ") + kindOf(*bpm));
            tempo_.bpm = *value;
            places_.rows.bpm = *value;
        }
        // Goes into places_.rows alone. The tempo has no such field, so the times read here are
        // not affected by it.
        if (const toml::node* rows = root.get("rows_per_beat")) {
            const int64_t value = integer(*rows);
            if (value < 1 || value > 1000) fail(*rows, "expected rows_per_beat from 1 to 1000, found " + std::to_string(value));
            places_.rows.rowsPerBeat = static_cast<double>(value);
        }
        if (const toml::node* beats = root.get("beats_per_bar")) {
            const int64_t value = integer(*beats);
            if (value < 1 || value > 1000) fail(*beats, "expected beats_per_bar from 1 to 1000, found " + std::to_string(value));
            tempo_.beatsPerBar = static_cast<int32_t>(value);
        }
        if (const toml::node* first = root.get("first_beat")) {
            const toml::value<std::string>* written = first->as_string();
            if (!written) fail(*first, std::string("expected a time with its unit in double quotes, such as \"0.5s\", found ") + kindOf(*first));
            // Given straight to the parser of times with units, without a try as a musical time:
            // bars and beats are themselves counted from this value.
            const std::string typed = UnmaskCharacters(written->get());
            int ms = 0;
            const char* problem = nullptr;
            if (!vantor2_controllers_parse_time(typed.data(), typed.size(), &ms, &problem))
                fail(*first, std::string(problem) + ", found " + BytesToSourceText(typed));
            tempo_.firstBeatMs = ms;
        }
        // Copied last, when bpm, bar length and first beat are all settled; a change to tempo_
        // after this line would not reach the places.
        places_.tempo = tempo_;
    }

    // The reference points into the parsed document, which ReadDemoSourceText keeps until the
    // reading is over.
    const toml::array& array(const toml::node& node, const char* what) const {
        const toml::array* list = node.as_array();
        if (!list) fail(node, std::string("expected ") + what + ", found " + kindOf(node));
        return *list;
    }

    // Takes [[name]] tables and a list of inline tables alike, as the parser gives an array of
    // tables for both. An empty list gives no tables and is no error. The pointers lead into the
    // parsed document.
    std::vector<const toml::table*> tables(const toml::node& node, const char* what) const {
        std::vector<const toml::table*> out;
        for (const toml::node& item : array(node, what)) {
            const toml::table* table = item.as_table();
            if (!table) fail(item, std::string("expected ") + what + ", found " + kindOf(item) + " in the list");
            out.push_back(table);
        }
        return out;
    }

    // A list of lines: texts, none empty; `unique` refuses a repeat.
    void lines(const toml::node& node, const char* what, TStringCollection& into, std::vector<SourcePlace>& at,
               bool unique) const {
        const toml::array& list = array(node, (std::string("a list of ") + what + "s").c_str());
        for (const toml::node& item : list) {
            const std::string line = text(item);
            // A line that was dropped would leave the places one ahead of the lines from there on,
            // so an empty text is an error rather than skipped.
            if (line.empty())
                fail(item, std::string("expected a ") + what + ", found an empty text (the reader drops empty lines)");
            // With `unique`, a false from Add is taken as a repeat and ends the reading. Without
            // it the result is ignored, and the item's place is recorded either way.
            if (!into.Add(line)) {
                if (unique) fail(item, "expected each plug-in once, found " + BytesToSourceText(line) + " again");
            }
            at.push_back(placeOf(item));
        }
    }

    void readScene(const toml::table& table) {
        keys(table, "a scene", {"name", "blocks", "layers"});
        // The reference stays good only while nothing else is added to places_.scenes. readLayer,
        // which is handed it, adds to this scene's layers and not to the scenes.
        DemoSourcePlaces::Scene& at = places_.scenes.emplace_back();
        // Parts the scene does not mention keep the place of its table.
        at.table = at.name = at.blocks = at.layers = placeOf(table);
        auto scene = std::make_unique<TDemoScene>();
        if (const toml::node* name = table.get("name")) {
            scene->Name = text(*name);
            at.name = placeOf(*name);
        }
        if (const toml::node* blocks = table.get("blocks")) {
            at.blocks = placeOf(*blocks);
            for (const toml::table* block : tables(*blocks, "a list of blocks ({from = \"0s\", to = \"10s\"})")) {
                keys(*block, "a block", {"from", "to"});
                const toml::node* from = block->get("from");
                const toml::node* to = block->get("to");
                if (!from || !to)
                    fail(*block, std::string("expected a block with from and to, found none for '") +
                                     (from ? "to" : "from") + "'");
                scene->AddBlock(time(*from), time(*to));
                // The four lists grow together, one entry a block, so that a block's index finds
                // its places and its written forms. The form is kept because the time itself is by
                // now plain hundredths.
                at.blockStarts.push_back(placeOf(*from));
                at.blockEnds.push_back(placeOf(*to));
                at.blockStartForms.push_back(formOf(*from));
                at.blockEndForms.push_back(formOf(*to));
            }
        }
        if (const toml::node* layers = table.get("layers")) {
            at.layers = placeOf(*layers);
            for (const toml::table* layer : tables(*layers, "a list of layers ([[scenes.layers]] tables)"))
                readLayer(*layer, *scene, at);
        }
        // The scene joins the model once all of it has been read. Until then the unique_ptr owns
        // it, and a failure in a block or layer frees it.
        model_.Scenes.push_back(std::move(scene));
    }

    // Fills one layer of the scene. Variables and lines must be read before the plug-ins, which
    // are worked out from both when the source does not list them.
    void readLayer(const toml::table& table, TDemoScene& scene, DemoSourcePlaces::Scene& sceneAt) {
        keys(table, "a layer", {"name", "variables", "variable_count", "lines", "plugins", "loading_lines"});
        DemoSourcePlaces::Layer& at = sceneAt.layerPlaces.emplace_back();
        at.table = at.variableCount = at.script = at.plugins = at.loading = placeOf(table);
        const toml::node* name = table.get("name");
        scene.AddLayer(name ? text(*name) : std::string());
        // Refers into the layer just added, so no other layer may be added to the scene while it
        // is in use.
        TFX& fx = scene.Layers.back()->Effect;

        if (const toml::node* variables = table.get("variables")) {
            at.variableCount = placeOf(*variables);
            for (const toml::table* variable : tables(*variables, "a list of variables ({name = \"v\", values = [\"1\"]})")) {
                fx.Variables.append(readVariable(*variable));
                at.variables.push_back(placeOf(*variable));
            }
        }
        if (const toml::node* count = table.get("variable_count")) {
            // A count of -1 is a state of its own, different from an empty list of 0 variables,
            // and the source needs a key to say so. It is read after the variables so that the two
            // can be checked against each other.
            const int64_t value = integer(*count);
            if (value != -1)
                fail(*count, "expected -1, the one variable count that differs from the number of variables listed, "
                             "found " + std::to_string(value));
            if (fx.Variables.Count() > 0)
                fail(*count, "expected no variables beside a variable_count of -1, found " +
                                 std::to_string(fx.Variables.Count()));
            fx.Variables.clearToMinusOne();
            at.variableCount = placeOf(*count);
        }
        if (const toml::node* script = table.get("lines")) {
            at.script = placeOf(*script);
            lines(*script, "script line", fx.MainStack, at.scriptItems, false);
        }
        if (const toml::node* loading = table.get("loading_lines")) {
            at.loading = placeOf(*loading);
            lines(*loading, "loading line", fx.LoadingStack, at.loadingItems, false);
        }
        // A list that is written decides, even an empty one: plugins = [] means none. Only a layer
        // without the key has its plug-ins derived.
        if (const toml::node* plugins = table.get("plugins")) {
            at.plugins = placeOf(*plugins);
            lines(*plugins, "plug-in name", fx.Plugins, at.pluginItems, true);
        } else {
            derivePlugins(fx, at);
        }
    }

    RVariable readVariable(const toml::table& table) const {
        keys(table, "a variable", {"name", "values", "last_index", "side_texts", "flag_a", "flag_b"});
        RVariable v;
        if (const toml::node* name = table.get("name")) v.Name = text(*name);
        size_t values = 0;
        // Fills the slots from the first on and returns how many the source gives, 0 when the key
        // is missing; the slots after those keep their defaults. A list that is too long is
        // reported at its fifth item, the first one too many.
        auto slots = [&](const char* key, const char* what, std::array<CompactString, 4>& into) {
            const toml::node* node = table.get(key);
            if (!node) return size_t{0};
            const toml::array& list = array(*node, (std::string("a list of up to four ") + what).c_str());
            if (list.size() > 4)
                fail(*list.get(4), std::string("expected at most four ") + what + ", found " + std::to_string(list.size()));
            for (size_t slot = 0; slot < list.size(); ++slot) into[slot] = text(*list.get(slot));
            return list.size();
        };
        values = slots("values", "values", v.Values);
        slots("side_texts", "side texts", v.AuxTexts);
        // Three values give 2 and a single one gives 0. No values also give 0, since 0 - 1 would
        // wrap round to 255 in the byte.
        v.LastIndex = static_cast<uint8_t>(values == 0 ? 0 : values - 1);
        // Replaces the index derived above. It is held to what a byte can store, not to the number
        // of values listed.
        if (const toml::node* last = table.get("last_index")) {
            const int64_t value = integer(*last);
            if (value < 0 || value > 255)
                fail(*last, "expected a last index from 0 to 255, found " + std::to_string(value));
            v.LastIndex = static_cast<uint8_t>(value);
        }
        if (const toml::node* a = table.get("flag_a")) v.FlagA = flag(*a);
        if (const toml::node* b = table.get("flag_b")) v.FlagB = flag(*b);
        return v;
    }

    // The plug-ins the lines name, filled in as the player fills them in: the word before each
    // line's first blank, in order of first use, each once, "exit" left out.
    void derivePlugins(TFX& fx, DemoSourcePlaces::Layer& at) const {
        // Compiled in a copy, so that the layer itself keeps its lines and variables as the source
        // has them. Only the main lines are copied: the loading lines name no plug-ins here.
        TFX filled;
        filled.Variables = fx.Variables;
        filled.MainStack = fx.MainStack;
        std::vector<int32_t> sources;
        try {
            filled.Compile();
            // For each compiled line, the index of the script line it came from. It is used below
            // to trace a plug-in back to its place in the source.
            sources = filled.compiledSources();
        } catch (const std::length_error& e) {
            fail(at.table, std::string("expected lines whose plug-ins can be found, found lines whose variables, "
                                       "filled in, make too much text (") + e.what() +
                               "): list the layer's plug-ins with plugins = [...]");
        }
        const TStringItems compiled = filled.CompiledStack.Items();
        for (int32_t n = 0; n < filled.CompiledStack.Count(); ++n) {
            const std::string_view line = compiled[static_cast<size_t>(n)];
            const size_t blank = line.find(' ');
            // A word counts only when a blank follows it: "blur 1 2" names blur, while "blur"
            // alone, or a line that begins with a blank, names nothing.
            if (blank == std::string_view::npos || blank == 0) continue;
            const std::string_view word = line.substr(0, blank);
            if (word == "exit") continue;
            // Add refuses a name already there, so pluginItems gets one entry for each plug-in, at
            // its first use. When the source index lies outside the recorded lines, the place of
            // the whole list stands in.
            if (fx.Plugins.Add(word)) {
                const size_t from = static_cast<size_t>(sources[static_cast<size_t>(n)]);
                at.pluginItems.push_back(from < at.scriptItems.size() ? at.scriptItems[from] : at.script);
            }
        }
    }

    // A controller track: {name, keys = [["0s", 0.0, "smooth"], ["4.5s", 1.0]]}, its times
    // increasing, read as data/controllers.txt reads them.
    void readTrack(const toml::table& table) {
        keys(table, "a track", {"name", "keys", "repeat", "notes"});
        const toml::node* repeat = table.get("repeat");
        const toml::node* notes = table.get("notes");
        // Reported at whichever of the two stands later in the source, as the one that came on top
        // of the other.
        if (repeat && notes)
            fail(before(placeOf(*repeat), placeOf(*notes)) ? *notes : *repeat,
                 "expected a track's keys to repeat at steps (repeat) or at notes (notes), found both");
        const toml::node* name = table.get("name");
        const toml::node* list = table.get("keys");
        if (!name || !list)
            fail(table, std::string("expected a track with a name and keys, found none for '") + (name ? "keys" : "name") +
                            "'");
        ControllerTrack track;
        DemoSourcePlaces::TrackTimes times;
        track.name = text(*name);
        track.place = placeOf(table);
        if (!IsTrackName(track.name))
            fail(*name, "expected a track name of letters, digits, '_', '.' and '-', found " + BytesToSourceText(track.name));
        // Inside this loop `before` is an earlier track and hides the function of that name.
        for (const ControllerTrack& before : tracks_)
            if (before.name == track.name) fail(*name, "expected each track once, found " + BytesToSourceText(track.name) + " again");
        const char* const keyForm = "a key, [\"4.5s\", 1.0] or [\"4.5s\", 1.0, \"smooth\"]";
        for (const toml::node& item : array(*list, "a list of keys, such as [[\"0s\", 0.0, \"smooth\"], [\"4.5s\", 1.0]]")) {
            const toml::array* key = item.as_array();
            if (!key) fail(item, std::string("expected ") + keyForm + ", found " + kindOf(item));
            if (key->size() < 2 || key->size() > 3)
                fail(item, std::string("expected ") + keyForm + ", found " + std::to_string(key->size()) + " items");
            ControllerKey read;
            const toml::node& time = *key->get(0);
            const toml::value<std::string>* typed = time.as_string();
            if (!typed)
                fail(time, std::string("expected a time with its unit in double quotes, such as \"4.5s\", found ") +
                               kindOf(time));
            const std::string written = UnmaskCharacters(typed->get());
            const char* problem = nullptr;
            int ms = 0;
            if (IsMusicalTime(written)) {
                // The track remembers the form of its first musical key; later keys do not change
                // it, and a track with none stays at Unit.
                if (times.keys == TimeForm::Unit) times.keys = formOf(time);
                double at = 0;
                std::string musical;
                if (!ParseMusicalTime(written, tempo_, at, musical)) fail(time, musical);
                // A repeated track's keys stand from each start: a musical one from bar 1 beat 1.
                if (repeat || notes) at -= tempo_.firstBeatMs;
                // With bpm 120 and first_beat "0.5s", "bar 1 beat 2" is at 1000 ms. In a repeated
                // track the 500 ms of the first beat come off, and the key stands 500 ms, one
                // beat, after each start.
                ms = static_cast<int>(std::llround(at));
            } else if (!vantor2_controllers_parse_time(written.data(), written.size(), &ms, &problem)) {
                fail(time, std::string(problem) + ", found " + BytesToSourceText(written));
            }
            // Compared after rounding, so two different musical times that fall on the same
            // millisecond are refused as well. repeatKeys and noteKeys rely on this order: they
            // take the first key as the earliest and the last as the latest.
            if (!track.keys.empty() && ms <= track.keys.back().ms)
                fail(time, "expected a time after the key before it, found " + BytesToSourceText(written));
            read.ms = ms;
            const toml::node& value = *key->get(1);
            if (const auto* real = value.as_floating_point()) read.value = real->get();
            else if (const auto* whole = value.as_integer()) read.value = static_cast<double>(whole->get());
            else fail(value, std::string("expected a number, found ") + kindOf(value));
            // TOML can write inf and nan as numbers with a fraction, so the type alone does not
            // keep them out.
            if (!std::isfinite(read.value)) fail(value, "expected a number, found " + FormatTrackValue(read.value));
            if (key->size() == 3) {
                const toml::node& ease = *key->get(2);
                const std::string how = text(ease);
                const vantor2_ease all[] = {VANTOR2_STEP, VANTOR2_LINEAR, VANTOR2_SMOOTH, VANTOR2_RAMP};
                // The names are matched through EaseName, so the reader accepts exactly the
                // spelling that function gives. A key with two items never gets here and keeps the
                // default ease of ControllerKey.
                bool known = false;
                for (const vantor2_ease e : all)
                    if (how == EaseName(e)) {
                        read.ease = e;
                        known = true;
                    }
                if (!known) fail(ease, "expected step, linear, smooth or ramp, found " + BytesToSourceText(how));
            }
            track.keys.push_back(read);
        }
        if (track.keys.empty()) fail(*list, "expected at least one key, found none");
        // Expanded only now, with every key read and checked, because both ways copy the whole
        // list of keys from each start.
        if (repeat) repeatKeys(*repeat, track, times);
        if (notes && !noteKeys(*notes, track, times)) return;  // no note to follow: said, and left out
        // The track and its times are added together, so that one index serves both lists. The
        // return above skips both for a track left out.
        tracks_.push_back(std::move(track));
        places_.tracks.push_back(std::move(times));
    }

    // [release]: display choices for player.ini, each a text (vsync and choose also true or false).
    void readRelease(const toml::node& node) {
        const toml::table* table = node.as_table();
        if (!table) fail(node, std::string("expected the release table ([release]), found ") + kindOf(node));
        keys(*table, "the release table", {"display", "aspect", "vsync", "choose"});
        release_.present = true;
        release_.place = placeOf(*table);
        // Sorted back into the source's order, so that the settings are kept as written and the
        // first wrong one is the one reported. The pointers lead into the table, which outlives
        // them.
        std::vector<std::pair<const toml::key*, const toml::node*>> items;
        for (auto&& [key, value] : *table) items.emplace_back(&key, &value);
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return before(placeOf(a.first->source()), placeOf(b.first->source()));
        });
        for (const auto& [key, value] : items) {
            const std::string name(key->str());
            std::string written;
            // true and false are only another way to write "on" and "off" for these two keys, and
            // are checked below as those texts. For the other keys they fall through to the error.
            if (const auto* on = value->as_boolean(); on && (name == "vsync" || name == "choose")) {
                written = on->get() ? "on" : "off";
            } else if (const auto* text = value->as_string()) {
                written = text->get();
            } else {
                fail(*value, std::string("expected a text in double quotes, found ") + kindOf(*value));
            }
            if (const std::string problem = CheckReleaseSetting(name, written); !problem.empty()) fail(*value, problem);
            release_.settings.push_back({name, written, placeOf(*value)});
        }
    }

    // How a time is written: with its unit, in bars and beats, or in orders and rows.
    TimeForm formOf(const toml::node& node) const {
        const toml::value<std::string>* written = node.as_string();
        const std::string typed = written ? UnmaskCharacters(written->get()) : std::string();
        return !IsMusicalTime(typed) ? TimeForm::Unit : typed.starts_with("order") ? TimeForm::Rows : TimeForm::Bars;
    }

    // The milliseconds of a time of a track: in a unit, or in bars and beats. `what` names it.
    double trackTime(const toml::node& node) const {
        // Like time(), but in milliseconds: whole ones from a time with its unit, unrounded ones
        // from a musical time. Callers round only once they have added their offsets.
        const toml::value<std::string>* written = node.as_string();
        if (!written) fail(node, std::string("expected a time in double quotes, such as \"4.5s\" or \"bar 5\", found ") + kindOf(node));
        const std::string typed = UnmaskCharacters(written->get());
        if (IsMusicalTime(typed)) {
            double ms = 0;
            std::string problem;
            if (!ParseMusicalTime(typed, tempo_, ms, problem)) fail(node, problem);
            return ms;
        }
        int ms = 0;
        const char* problem = nullptr;
        if (!vantor2_controllers_parse_time(typed.data(), typed.size(), &ms, &problem))
            fail(node, std::string(problem) + ", found " + BytesToSourceText(typed));
        return ms;
    }

    // "1 beat", "2 beats", "0.5 bar", "4 bars", or a time with its unit: a repeat's step in ms.
    double stepOf(const toml::node& node) const {
        const toml::value<std::string>* written = node.as_string();
        if (!written) fail(node, std::string("expected a step in double quotes, such as \"1 beat\" or \"0.5s\", found ") + kindOf(node));
        const std::string text = UnmaskCharacters(written->get());
        // A blank commits the text to a count and a unit, so "0.5 s" and "bar 5" are both refused
        // as steps. A text without a blank, such as "0.5s", is read as a time further down.
        const size_t blank = text.find(' ');
        if (blank != std::string::npos) {
            const std::string unit = text.substr(blank + 1);
            double count = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + blank, count);
            const bool beats = unit == "beat" || unit == "beats", bars = unit == "bar" || unit == "bars";
            // The number must reach right up to the blank, which refuses "2x beats". The negated
            // comparison refuses NaN along with 0 and negative counts.
            if (error != std::errc() || end != text.data() + blank || !(count > 0) || !std::isfinite(count) || (!beats && !bars))
                fail(node, "expected a step such as \"1 beat\", \"2 bars\" or \"0.5s\", found " + BytesToSourceText(text));
            // A step in beats is a fixed length, so it needs bpm; the module's rows are not used
            // in its place. At 120 bpm with 4 beats a bar, "2 bars" is 2 * 4 * 60000 / 120 = 4000
            // ms.
            if (!(tempo_.bpm > 0)) fail(node, "expected bpm at the top of the source for a step in beats or bars, found " + BytesToSourceText(text));
            return count * (bars ? tempo_.beatsPerBar : 1) * 60000.0 / tempo_.bpm;
        }
        const double ms = trackTime(node);
        if (!(ms > 0)) fail(node, "expected a step longer than 0, found " + BytesToSourceText(text));
        return ms;
    }

    // repeat = {every = "1 beat", from = "bar 5", to = "bar 21"}: the keys, written from 0,
    // once from every step from `from` on, before `to`.
    void repeatKeys(const toml::node& node, ControllerTrack& track, DemoSourcePlaces::TrackTimes& times) const {
        const toml::table* repeat = node.as_table();
        if (!repeat) fail(node, std::string("expected a repeat, {every = \"1 beat\", from = \"bar 5\", to = \"bar 21\"}, found ") + kindOf(node));
        keys(*repeat, "a repeat", {"every", "from", "to"});
        const toml::node* every = repeat->get("every");
        const toml::node* from = repeat->get("from");
        const toml::node* to = repeat->get("to");
        if (!every || !from || !to)
            fail(*repeat, std::string("expected a repeat with every, from and to, found none for '") + (!every ? "every" : !from ? "from" : "to") + "'");
        const double step = stepOf(*every), start = trackTime(*from), end = trackTime(*to);
        times.repeat = DemoSourcePlaces::TrackTimes::Repeat::Steps;
        times.everyMs = step;
        // Only a step in beats or bars has a blank, so its text is kept as written; a step with a
        // unit is known by everyMs alone. stepOf has already made sure that the node is a text.
        if (const std::string written = UnmaskCharacters(every->as_string()->get()); written.find(' ') != std::string::npos)
            times.every = written;
        times.fromMs = start;
        times.toMs = end;
        times.from = formOf(*from);
        times.to = formOf(*to);
        if (end <= start) fail(*to, "expected the end of the repeats after their start, found " + BytesToSourceText(UnmaskCharacters(to->as_string()->get())));
        // With the keys in time order, the first and last are enough to show that all lie from 0
        // to below the step. Each copy then ends before the next begins.
        if (track.keys.front().ms < 0 || track.keys.back().ms >= step)
            fail(*every, "expected every key of a repeat within one step (0 to " + FormatTrackValue(step) + " ms), found a key at " +
                             std::to_string(track.keys.back().ms < 0 ? track.keys.front().ms : track.keys.back().ms) + " ms");
        // Bounded, so that a step of a millisecond over hours cannot ask for all memory.
        constexpr double kMostKeys = 1000000;
        // The number of starts, the last step counted even when it is cut short. From 8000 to
        // 40000 ms at 500 ms a step there are 64 starts, and three keys make 192. This is checked
        // before any key is made.
        const double starts = std::ceil((end - start) / step);
        if (starts * static_cast<double>(track.keys.size()) > kMostKeys)
            fail(*every, "expected at most 1000000 keys from the repeats, found " + FormatTrackValue(starts * static_cast<double>(track.keys.size())));
        const std::vector<ControllerKey> once = std::move(track.keys);
        track.keys.clear();
        // Each start is worked out from n, not by adding the step to the last one, so that
        // rounding errors do not pile up. A step of 468.75 ms from 0 gives 0, 469, 938 and 1406
        // ms.
        for (int64_t n = 0; start + static_cast<double>(n) * step < end; ++n)
            for (const ControllerKey& key : once) {
                const double at = std::round(start + static_cast<double>(n) * step + key.ms);
                // Checked while the time is still a double: converting one beyond int32_t would be
                // undefined.
                if (at > 2147483647.0) fail(*to, "expected the repeats within the demo's clock (up to 2147483.647s)");
                // Very short steps can round onto each other: half a beat at 100000 bpm is 0.3 ms,
                // and the second start would land on 0 again. Track times must keep increasing, so
                // this is an error.
                if (!track.keys.empty() && at <= track.keys.back().ms)
                    fail(*every, "expected each repeated key on a millisecond of its own, found two at " + FormatTrackValue(at) + " ms");
                track.keys.push_back({static_cast<int32_t>(at), key.value, key.ease});
            }
    }

    // notes = {channel = 3} or {instrument = 7}, with from and to if wanted: the keys, written
    // from 0, once from every note of that channel or instrument along the song, from `from` on
    // and before `to`. A note cuts the keys of the one before it that would reach its start.
    // False, with a warning, when no note is there to follow.
    bool noteKeys(const toml::node& node, ControllerTrack& track, DemoSourcePlaces::TrackTimes& times) {
        const toml::table* notes = node.as_table();
        if (!notes) fail(node, std::string("expected notes, {channel = 3} or {instrument = 7}, found ") + kindOf(node));
        keys(*notes, "notes", {"channel", "instrument", "from", "to"});
        const toml::node* channel = notes->get("channel");
        const toml::node* instrument = notes->get("instrument");
        if (channel && instrument)
            fail(*notes, "expected the notes of a channel or of an instrument, found both");
        if (!channel && !instrument)
            fail(*notes, "expected notes with a channel or an instrument, found none for 'channel' or 'instrument'");
        // This call also fills moduleRows_->rows, which the message below reads for the reason.
        const ModuleRowTimes* module = moduleRows_->get();
        if (!module)
            fail(node, "expected a module as the demo's music for keys at its notes, found " +
                           (model_.MusicFile.empty() ? std::string("no music")
                                                     : BytesToSourceText(model_.MusicFile) + " (" + moduleRows_->rows->error + ")"));
        const toml::node& which = channel ? *channel : *instrument;
        const char* const what = channel ? "channel" : "instrument";
        const int64_t number = integer(which);
        const int32_t count = channel ? module->channels : module->instruments;
        if (number < 1 || number > count)
            fail(which, std::string("expected ") + (channel ? "a channel" : "an instrument") + " of the module, counted from 1 (" +
                            (count > 0 ? "1 to " + std::to_string(count) : std::string("it has none")) + "), found " +
                            std::to_string(number));
        const toml::node* from = notes->get("from");
        const toml::node* to = notes->get("to");
        // A bound the source leaves out becomes an infinity, and is neither compared with the
        // other bound nor written to the times.
        const double start = from ? trackTime(*from) : -std::numeric_limits<double>::infinity();
        const double end = to ? trackTime(*to) : std::numeric_limits<double>::infinity();
        if (from && to && end <= start)
            fail(*to, "expected the end of the notes after their start, found " + BytesToSourceText(UnmaskCharacters(to->as_string()->get())));
        times.repeat = DemoSourcePlaces::TrackTimes::Repeat::Notes;
        times.ofChannel = channel != nullptr;
        times.notesOf = static_cast<int32_t>(number);
        if (from) {
            times.fromMs = start;
            times.from = formOf(*from);
        }
        if (to) {
            times.toMs = end;
            times.to = formOf(*to);
        }
        // The first key is the earliest, so it speaks for all. Keys before a note's start could
        // reach back into the note before it and break the increasing order.
        if (track.keys.front().ms < 0)
            fail(node, "expected every key of notes from 0 on (the note's start), found a key at " + std::to_string(track.keys.front().ms) + " ms");

        // Compared in whole milliseconds, as the keys stand: a note on the very row `from` names
        // is in, whatever the last bits of two products of the same row's time.
        const int64_t first = from ? std::llround(start) : std::numeric_limits<int64_t>::min();
        // An open end gets the limit of the integer type directly, since llround of an infinity
        // has no defined result.
        const int64_t last = to ? std::llround(end) : std::numeric_limits<int64_t>::max();
        std::vector<int64_t> starts;  // each note's millisecond, once
        for (const ModuleNote& note : module->notes) {
            // A note carries both numbers, and only the one asked for is compared; with an
            // instrument, its notes are followed on whatever channel they play.
            if ((channel ? note.channel : note.instrument) != number) continue;
            // The note says which order and row it stands on, and the module's table gives the
            // seconds at which the song reaches them.
            const int64_t ms = std::llround(module->seconds[static_cast<size_t>(note.order)][static_cast<size_t>(note.row)] * 1000);
            if (ms >= first && ms < last) starts.push_back(ms);
        }
        std::sort(starts.begin(), starts.end());  // a jump in the sequence may go back in time
        // unique drops only neighbours that are equal, so the sort has to come first. Two channels
        // that play the instrument on the same row make one start, not two.
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        if (starts.empty()) {
            // A warning rather than an error: the rest of the source is still read, and the caller
            // finds the message among the places.
            places_.warnings.push_back({placeOf(node), std::string("expected notes of ") + what + " " + std::to_string(number) +
                                                           (from || to ? " between from and to" : "") +
                                                           ", found none: track " + BytesToSourceText(track.name) +
                                                           " is left out"});
            return false;
        }
        constexpr double kMostKeys = 1000000;  // as for repeats
        // The product is the most that can come out, before any keys are cut, so the limit may
        // refuse a track whose cut keys would have been fewer.
        if (static_cast<double>(starts.size()) * static_cast<double>(track.keys.size()) > kMostKeys)
            fail(node, "expected at most 1000000 keys from the notes, found " +
                           FormatTrackValue(static_cast<double>(starts.size()) * static_cast<double>(track.keys.size())));
        const std::vector<ControllerKey> once = std::move(track.keys);
        track.keys.clear();
        for (size_t n = 0; n < starts.size(); ++n)
            for (const ControllerKey& key : once) {
                const int64_t at = starts[n] + key.ms;
                // With notes at 1000 and 1200 ms and keys at 0, 150 and 300, the first note gives
                // 1000 and 1150, and its key at 1300 is cut; the last note gives 1200, 1350 and
                // 1500. The keys increase, so all those after the first cut would be cut too, and
                // the result stays in time order.
                if (n + 1 < starts.size() && at >= starts[n + 1]) break;  // the next note has begun
                if (at > std::numeric_limits<int32_t>::max())
                    fail(node, "expected the keys of the notes within the demo's clock (up to 2147483.647s)");
                track.keys.push_back({static_cast<int32_t>(at), key.value, key.ease});
            }
        return true;
    }

    const std::string& name_;
    DemoModel& model_;
    DemoSourcePlaces& places_;
    std::vector<ControllerTrack>& tracks_;
    DemoReleaseSettings& release_;
    // Set by readTempo before anything else is read, and not changed after that.
    MusicalTempo tempo_;  // for times in bars and beats
    // Shared with the function in tempo_ and in its copy in the places, so the rows live as long
    // as the last of them.
    std::shared_ptr<ModuleRowsOnce> moduleRows_ = std::make_shared<ModuleRowsOnce>();
};

// "Error while parsing ...: ..." as the rest of a message: the first letter in lower case, and
// on one line (oneLine): the parser quotes what it saw, line feeds included ("saw 't\n'").
std::string syntaxMessage(std::string_view description) {
    // Only an ASCII capital is changed, by plain arithmetic, so the result does not depend on the
    // locale.
    std::string text = oneLine(description);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return "expected TOML, found a syntax error: " + text;
}

}  // namespace

// what() reads "demo.toml:12:5: expected ...", or "demo.toml: ..." for a place without a line, as
// when the file cannot be opened. The base class is built first, so `file` is still whole there
// when file_ takes it over afterwards.
DemoSourceError::DemoSourceError(std::string file, SourcePlace place, const std::string& message)
    : std::runtime_error(file + (place.line > 0 ? ":" + std::to_string(place.line) + ":" + std::to_string(place.column) : "") +
                         ": " + message),
      file_(std::move(file)),
      place_(place),
      message_(message) {}

void ReadDemoSourceText(std::string_view text, const std::string& name, DemoModel& model, DemoSourcePlaces* places,
                        std::vector<ControllerTrack>* tracks, DemoReleaseSettings* release) {
    DemoSourcePlaces own;
    // A caller that does not want the places passes null, and a local object takes them, so the
    // reader need not test for it. Tracks and release settings are handled the same way below.
    DemoSourcePlaces& at = places ? *places : own;
    at = DemoSourcePlaces{};
    at.file = name;
    std::string masked, problem;
    SourcePlace refused;
    // Must come before the parse: it hides characters the parser would not take, and the reader's
    // helpers bring them back through UnmaskCharacters. A character that cannot be masked ends the
    // reading at its place.
    if (!MaskUnparsableCharacters(text, masked, refused, problem)) throw DemoSourceError(name, refused, problem);
    toml::table root;
    try {
        root = toml::parse(masked, std::string_view(name));
    } catch (const toml::parse_error& error) {
        throw DemoSourceError(name, placeOf(error.source()), syntaxMessage(UnmaskCharacters(error.description())));
    }
    // Cleared only once the text has parsed, so a syntax error leaves the caller's model as it
    // was, though the places are already reset. An error in a value comes later and leaves the
    // model partly filled.
    model = DemoModel{};
    std::vector<ControllerTrack> ownTracks;
    DemoReleaseSettings ownRelease;
    SourceReader(name, model, at, tracks ? *tracks : ownTracks, release ? *release : ownRelease).read(root);
}

void ReadDemoSource(const std::string& path, DemoModel& model, DemoSourcePlaces* places,
                    std::vector<ControllerTrack>* tracks, DemoReleaseSettings* release) {
    const int fd = ::open(path.c_str(), O_RDONLY | kFileBinaryNoInherit);
    if (fd < 0) throw DemoSourceError(path, {}, std::strerror(errno));
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    // Saved before close, which may set errno itself. It means something only when the last read
    // returned a negative count.
    const int error = errno;
    ::close(fd);
    // Tested after the close, so that the descriptor is released on this path as well.
    if (got < 0) throw DemoSourceError(path, {}, std::strerror(error));
    ReadDemoSourceText(text, path, model, places, tracks, release);
}

std::vector<SourceTrackTable> FindSourceTrackTables(std::string_view text, const std::string& name) {
    toml::table root;
    try {
        // Parsed as it stands, without masking, so that the offsets found below count in the
        // caller's own bytes.
        root = toml::parse(text, std::string_view(name));
    } catch (const toml::parse_error& error) {
        throw DemoSourceError(name, placeOf(error.source()), syntaxMessage(error.description()));
    }
    // Line starts, for the parser's places (1-based lines and columns) as byte offsets.
    std::vector<size_t> lineStarts{0};
    // The text "a\nb" gives the starts 0 and 2, and line n begins at lineStarts[n - 1].
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts.push_back(i + 1);
    std::vector<SourceTrackTable> tables;
    const toml::array* list = root.get_as<toml::array>("track");
    if (!list) return tables;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        // Items that are not tables are passed over here, while ReadDemoSourceText reports them as
        // errors. A name or keys of another type likewise leave their field at its default.
        if (!table) continue;
        SourceTrackTable found;
        if (const toml::value<std::string>* trackName = table->get_as<std::string>("name")) found.name = trackName->get();
        found.repeats = table->get("repeat") != nullptr || table->get("notes") != nullptr;
        if (const toml::node* keys = table->get("keys"); keys && keys->is_array()) {
            const toml::source_position at = keys->source().begin;
            // Keeps the index below within the list, also for a place that has no line.
            if (at.line >= 1 && at.line <= lineStarts.size()) {
                // Columns count characters: the '[' is found from the line's start, past "keys =".
                const size_t line = lineStarts[at.line - 1];
                // With "keys = [[" at the start of a line at offset 40, the '=' is found at 45 and
                // the outer '[' at 47. When any of the three is missing, the searches end in npos
                // and keysBegin keeps its default.
                const size_t equals = text.find('=', text.find("keys", line));
                const size_t open = equals == std::string_view::npos ? equals : text.find('[', equals);
                if (open != std::string_view::npos) found.keysBegin = open;
            }
        }
        tables.push_back(std::move(found));
    }
    return tables;
}
