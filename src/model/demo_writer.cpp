// The demo file writer: the reader's order of values, one per line.
#include "model/demo_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

using Part = DemoFileLine::Part;
using List = DemoFileLine::List;

// Collects the file text and, if asked, a parallel list of line descriptions. Callers set the
// fields of `at` before writing; fields left unchanged carry over to the next line, so each must
// be reset once it stops applying.
class Lines {
public:
    explicit Lines(std::vector<DemoFileLine>* lines) : lines_(lines) {}

    // Where the next lines belong; each line written takes the part and the indexes set last.
    DemoFileLine at;

    // Every line goes through here, numbers included, which keeps the text and the descriptions in
    // step. The check comes before either is touched, so a refused text leaves no partial line.
    void text(std::string_view s, const char* what) {
        const size_t bad = s.find_first_of(std::string_view("\n\r\x1a", 3));
        if (bad != std::string_view::npos) {
            const char* byte = s[bad] == '\n' ? "a line feed" : s[bad] == '\r' ? "a carriage return" : "the byte 0x1A";
            throw std::invalid_argument(place() + what + " holds " + byte + ", which a demo file cannot hold in a text");
        }
        out_ += s;
        out_ += '\n';
        if (lines_) lines_->push_back(at);
    }
    void number(int64_t n) { text(std::to_string(n), "a number"); }

    // A list of lines: its count N, the N lines, then the one empty line the reader reads past them.
    void list(List which, const TStringCollection& items, const char* what) {
        // The list sets its own part and item, but scene and layer must already be set by the
        // caller.
        at.list = which;
        at.part = Part::ListCount;
        at.item = -1;
        number(items.Count());
        at.part = Part::ListItem;
        for (int32_t i = 0; i < items.Count(); ++i) {
            at.item = i;
            const std::string_view item = items.Items()[static_cast<size_t>(i)];
            // Checked here because text() accepts an empty string, as the closing line and empty
            // names need.
            if (item.empty()) throw std::invalid_argument(place() + "an empty " + what + ", which the reader would drop");
            text(item, what);
        }
        at.part = Part::ListEnd;
        at.item = -1;
        text("", what);
        // Otherwise the next layer's or scene's lines would still be marked as belonging to this
        // list.
        at.list = List::None;
    }

    // Moves the buffer out, so call it once, after the last line.
    std::string take() { return std::move(out_); }

private:
    // The prefix of an error message: scene 2 and layer 0 give "scene 2, layer 0: ", the last
    // comma and space being cut off. Header lines have neither index and get no prefix.
    std::string place() const {
        std::string where;
        if (at.scene >= 0) where += "scene " + std::to_string(at.scene) + ", ";
        if (at.layer >= 0) where += "layer " + std::to_string(at.layer) + ", ";
        return where.empty() ? where : where.substr(0, where.size() - 2) + ": ";
    }

    std::vector<DemoFileLine>* lines_;
    std::string out_;
};

// Twelve lines: three numbers, the name, then four pairs of side text and value. All four slots
// are written whatever LastIndex says, and the twelve share the item index set by the caller.
void writeVariable(Lines& out, const RVariable& v) {
    out.number(v.FlagA ? 1 : 0);  // the reader takes 1 as true, every other value as false
    out.number(v.FlagB ? 1 : 0);
    out.number(v.LastIndex);
    out.text(v.Name.view(), "a variable's name");
    for (size_t slot = 0; slot < 4; ++slot) {
        out.text(v.AuxTexts[slot].view(), "a variable's side text");
        out.text(v.Values[slot].view(), "a variable's value");
    }
}

void writeLayer(Lines& out, const TDemoLayer& layer) {
    out.at.part = Part::LayerName;
    out.text(layer.Name.view(), "the layer's name");
    const TFX& fx = layer.Effect;
    out.at.part = Part::VariableCount;
    out.number(fx.Variables.Count());
    out.at.part = Part::Variable;
    for (int32_t v = 0; v < fx.Variables.Count(); ++v) {
        out.at.item = v;
        writeVariable(out, fx.Variables.Variables[static_cast<size_t>(v)]);
    }
    out.at.item = -1;
    out.list(List::Script, fx.MainStack, "script line");
    out.list(List::Plugins, fx.Plugins, "plug-in name");
    out.list(List::Loading, fx.LoadingStack, "loading line");
}

void writeScene(Lines& out, const TDemoScene& scene) {
    out.at.part = Part::SceneName;
    out.text(scene.Name.view(), "the scene's name");
    out.at.part = Part::BlockCount;
    out.number(scene.BlockCount());
    for (int32_t b = 0; b < scene.BlockCount(); ++b) {
        out.at.item = b;
        out.at.part = Part::BlockStart;
        out.number(scene.Blocks[static_cast<size_t>(b)].BlockStart);
        out.at.part = Part::BlockEnd;
        out.number(scene.Blocks[static_cast<size_t>(b)].BlockEnd);
    }
    // The layer count and layer names that follow must not carry the last block's index.
    out.at.item = -1;
    out.at.part = Part::LayerCount;
    out.number(scene.LayerCount());
    for (int32_t k = 0; k < scene.LayerCount(); ++k) {
        out.at.layer = k;
        writeLayer(out, *scene.Layers[static_cast<size_t>(k)]);
    }
    // Without this the next scene's name and blocks would be reported under this scene's last
    // layer.
    out.at.layer = -1;
}

}  // namespace

std::string WriteDemoFile(const DemoModel& model, std::vector<DemoFileLine>* lines) {
    Lines out(lines);
    const std::string* header[] = {&model.HeaderText1, &model.MusicFile, &model.LoadingMusicFile, &model.LoadingText,
                                   &model.HeaderText5};
    const char* names[] = {"the title", "the music", "the loading music", "the loading text", "the fifth header line"};
    // The part needs no setting here, since a new DemoFileLine starts as Header.
    for (int i = 0; i < 5; ++i) {
        out.at.item = i;
        out.text(*header[i], names[i]);
    }
    out.at.item = -1;
    out.at.part = Part::SceneCount;
    // With no scenes, a FileSceneCount of -1 is written as -1 and one of 3 as 0, so the file never
    // announces scenes that don't follow.
    out.number(model.Scenes.empty() ? std::min(model.FileSceneCount, 0) : model.SceneCount());
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        out.at.scene = i;
        writeScene(out, *model.Scenes[static_cast<size_t>(i)]);
    }
    return out.take();
}
