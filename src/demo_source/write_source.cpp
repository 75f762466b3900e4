// The demo source writer: a model read from a demo file as TOML, in the one way
// ReadDemoSource reads back into the same model.
#include <algorithm>

#include "common/demo_file_error.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "demo_source/source_text.h"

namespace {

constexpr size_t kLineWidth = 100;  // a list goes on one line when it fits in this

std::string q(std::string_view bytes) { return BytesToSourceText(bytes); }

// `key = [a, b]` on one line when it fits, else one item a line.
void writeList(std::string& out, const char* key, const std::vector<std::string>& items,
               const std::vector<std::string>& comments = {}) {
    // The 5 is " = [" and "]". Each item then adds 2 for its separator, the last one too, so the
    // estimate is 2 above the real length: "lines" with items of 10 and 20 bytes counts 44 for a
    // line of 42. Widths are bytes, not characters.
    size_t width = std::string_view(key).size() + 5;
    bool commented = false;
    for (size_t i = 0; i < items.size(); ++i) {
        width += items[i].size() + 2;
        // One comment is enough to force an item a line, since on a shared line it would swallow
        // the items after it. `comments` may be shorter than `items`, or empty.
        commented = commented || (i < comments.size() && !comments[i].empty());
    }
    out += key;
    if (width <= kLineWidth && !commented) {
        out += " = [";
        for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
        out += "]\n";
        return;
    }
    out += " = [\n";
    for (size_t i = 0; i < items.size(); ++i) {
        // TOML allows the comma after an array's last item, so that item needs no special case.
        out += "  " + items[i] + ",";
        if (i < comments.size() && !comments[i].empty()) out += "  # " + comments[i];
        out += '\n';
    }
    out += "]\n";
}

std::vector<std::string> quotedItems(const TStringCollection& list) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < list.Count(); ++i) items.push_back(q(list.Items()[static_cast<size_t>(i)]));
    return items;
}

// The plug-ins a source without `plugins` would give the layer (ReadDemoSource's rule), or
// nothing when its lines cannot be filled in.
bool derivedPlugins(const TFX& fx, TStringCollection& plugins) {
    // Compiled in a scratch TFX, so the layer being written keeps its own compiled lines and
    // plug-ins.
    TFX filled;
    filled.Variables = fx.Variables;
    filled.MainStack = fx.MainStack;
    try {
        filled.Compile();
    } catch (const std::length_error&) {
        // The caller then writes the layer's plug-ins out in full.
        return false;
    }
    for (const std::string_view line : filled.CompiledStack.Items()) {
        const size_t blank = line.find(' ');
        // The name is what stands before the first blank. A line without a blank, one that starts
        // with a blank and one whose word is "exit" give none.
        if (blank == std::string_view::npos || blank == 0 || line.substr(0, blank) == "exit") continue;
        plugins.Add(line.substr(0, blank));
    }
    return true;
}

std::string variable(const RVariable& v, std::string& comment) {
    // The values up to the last one that is not empty, and at least up to the last index.
    size_t values = 0, sides = 0;
    for (size_t slot = 0; slot < 4; ++slot) {
        if (!v.Values[slot].empty()) values = slot + 1;
        if (!v.AuxTexts[slot].empty()) sides = slot + 1;
    }
    // With values "a", "", "c", "" and a last index of 1, three values are written, and last_index
    // = 1 beside them because three values alone would mean 2. A last index of 7 is held to 3
    // here, so all four slots are written and last_index = 7 follows.
    values = std::max(values, size_t{std::min<uint8_t>(v.LastIndex, 3)} + 1);
    std::string out = "{name = " + q(v.Name.view()) + ", values = [";
    for (size_t slot = 0; slot < values; ++slot) out += (slot ? ", " : "") + q(v.Values[slot].view());
    out += "]";
    if (v.LastIndex != values - 1) {
        out += ", last_index = " + std::to_string(v.LastIndex);
        if (v.LastIndex > 3) comment = "a last index above 3 fills in all four slots";
        else comment = "the slots above the last index are held, not filled in";
    }
    if (sides > 0) {
        out += ", side_texts = [";
        // Empty texts before the last one that is not empty are written as "", so the later ones
        // keep their slots.
        for (size_t slot = 0; slot < sides; ++slot) out += (slot ? ", " : "") + q(v.AuxTexts[slot].view());
        out += "]";
    }
    if (v.FlagA) out += ", flag_a = true";
    if (v.FlagB) out += ", flag_b = true";
    return out + "}";
}

// The table belongs to the [[scenes]] entry written last, so a scene's own keys must all be out
// before its first layer.
void writeLayer(std::string& out, const TDemoLayer& layer) {
    out += "\n[[scenes.layers]]\nname = " + q(layer.Name.view()) + "\n";
    const TFX& fx = layer.Effect;
    if (fx.Variables.Count() < 0)
        out += "variable_count = -1  # as the file has it: no variable, not even the reader's spare record\n";
    if (fx.Variables.Count() > 0) {
        std::vector<std::string> items, comments;
        for (int32_t i = 0; i < fx.Variables.Count(); ++i) {
            std::string comment;
            items.push_back(variable(fx.Variables.Variables[static_cast<size_t>(i)], comment));
            comments.push_back(comment);
        }
        // Not writeList, which would put a short list on one line; variables get a line each even
        // without comments.
        out += "variables = [\n";
        for (size_t i = 0; i < items.size(); ++i)
            out += "  " + items[i] + "," + (comments[i].empty() ? "" : "  # " + comments[i]) + "\n";
        out += "]\n";
    }
    if (fx.MainStack.Count() > 0) writeList(out, "lines", quotedItems(fx.MainStack));
    TStringCollection derived;
    derived.checkIfExsists = true;
    // The comparison takes order into account too. When the lists differ and the layer has no
    // plug-ins, "plugins = []" is written, which is not the same as leaving the key out: without
    // it the reader derives the list from the lines.
    const bool same = derivedPlugins(fx, derived) && derived.Items() == std::vector<std::string>(fx.Plugins.Items());
    if (!same) writeList(out, "plugins", quotedItems(fx.Plugins));
    if (fx.LoadingStack.Count() > 0) writeList(out, "loading_lines", quotedItems(fx.LoadingStack));
}

}  // namespace

// `lines` may be null, for a model without a record of its reading; the remarks on made-up records
// and on the reader's own layer are then left out.
std::string WriteDemoSource(const DemoModel& model, const DemoSourceLines* lines, std::string_view from) {
    std::string out = "# The source of the demo file " + EscapedBytes(from) + ", written by vantor2-demo unbuild.\n"
                      "# vantor2-demo build makes the demo file from it again; docs/demo-source.md describes it.\n";
    const int64_t padded = lines ? lines->paddedRecords : 0;
    if (padded > 0)
        out += "# The file ends before its counts are read out: the reader made up " + std::to_string(padded) +
               " records (scenes, blocks,\n# layers, variables) empty, and they are written out below as it made them.\n";
    // These keys must come before the first [[scenes]], as TOML would otherwise count them as part
    // of that table. The first four are written even when empty, the note only when it has text.
    out += "\ntitle = " + q(model.HeaderText1) + "\nmusic = " + q(model.MusicFile) +
           "\nloading_music = " + q(model.LoadingMusicFile) + "\nloading_text = " + q(model.LoadingText) + "\n";
    if (!model.HeaderText5.empty()) out += "note = " + q(model.HeaderText5) + "\n";
    if (model.Scenes.empty() && model.FileSceneCount < 0)
        out += "scene_count = " + std::to_string(model.FileSceneCount) + "  # as the file has it: no scene is read\n";

    // With 5 scenes of which 2 were made up this is 3, so scenes 3 and 4 get the remark; without
    // `lines` it equals the scene count and no scene does.
    const int32_t firstPadded = model.SceneCount() - (lines ? lines->paddedScenes : 0);
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        const TDemoScene& scene = *model.Scenes[static_cast<size_t>(i)];
        out += "\n";
        if (i >= firstPadded) out += "# Made up by the reader: the file ended before this scene.\n";
        out += "[[scenes]]\nname = " + q(scene.Name.view()) + "\n";
        std::vector<std::string> blocks, comments;
        for (const RDemoBlock& b : scene.Blocks) {
            // FormatSourceTime gives no quotes, so they are added here.
            blocks.push_back("{from = \"" + FormatSourceTime(b.BlockStart) + "\", to = \"" + FormatSourceTime(b.BlockEnd) + "\"}");
            comments.push_back(b.BlockEnd < b.BlockStart ? "ends before it starts: never in force" : "");
        }
        // Written for a scene without blocks too, as "blocks = []".
        writeList(out, "blocks", blocks, comments);
        // The layer the reader gives a scene that the file gives none is left to the reader.
        const DemoSourceLines::Scene* read = lines ? lines->scene(i) : nullptr;
        // Both conditions are needed: the file gave no layer, and the model holds just the one the
        // reader added. Otherwise the layers are written out like any others.
        if (read && read->layers == 0 && scene.LayerCount() == 1) {
            out += "# The file gives this scene no layer; the reader gives it an empty one, \"New Layer\".\n";
            continue;
        }
        for (const auto& layer : scene.Layers) writeLayer(out, *layer);
    }
    return out;
}

// The reader's record in `lines` has to be filled before WriteDemoSource runs, which takes its
// remarks from it. The controller tracks come from the file beside the demo and go last, after the
// scenes.
std::string UnbuildDemoFile(const std::string& demoFile) {
    DemoModel model;
    DemoSourceLines lines;
    ReadDemoFile(demoFile, model, {}, &lines);
    return WriteDemoSource(model, &lines, demoFile) + WriteTrackTables(ReadControllersFile(ControllersPathBeside(demoFile)));
}

// The model is only a step between the two halves: `places` and `tracks` go to the source's
// reader, `lines` to the demo file's writer.
std::string BuildDemoSource(const std::string& sourcePath, DemoSourcePlaces* places, std::vector<DemoFileLine>* lines,
                            std::vector<ControllerTrack>* tracks) {
    DemoModel model;
    ReadDemoSource(sourcePath, model, places, tracks);
    return WriteDemoFile(model, lines);
}
