#include "demo_writer.h"

#include <stdexcept>

namespace {

class Lines {
public:
    void text(const std::string& s) {
        if (s.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("a demo file value cannot hold a line break: '" + s + "'");
        out_ += s;
        out_ += '\n';
    }
    void number(long n) { text(std::to_string(n)); }
    // A string list: its count N, then N + 1 lines. The reader reads one line past the count,
    // which the writer leaves empty.
    void list(const std::vector<std::string>& items) {
        number(static_cast<long>(items.size()));
        for (const std::string& item : items) {
            if (item.empty()) throw std::invalid_argument("an empty line would be dropped when read");
            text(item);
        }
        text("");
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void writeVariable(Lines& out, const DemoVariable& v) {
    if (v.values.empty() || v.values.size() > 4)
        throw std::invalid_argument("variable '" + v.name + "' needs one to four values");
    out.number(0);                               // two flags the player keeps but never uses
    out.number(0);
    out.number(static_cast<long>(v.values.size()) - 1);  // the highest slot in use
    out.text(v.name);
    for (size_t slot = 0; slot < 4; ++slot) {
        out.text("");                            // a side text per slot, unused by the player
        out.text(slot < v.values.size() ? v.values[slot] : "");
    }
}

void writeLayer(Lines& out, const DemoLayer& layer) {
    out.text(layer.name);
    out.number(static_cast<long>(layer.variables.size()));
    for (const DemoVariable& v : layer.variables) writeVariable(out, v);
    out.list(layer.lines);
    out.list(layer.plugins);
    out.list({});  // the loading lines, which the player never runs
}

}  // namespace

std::string WriteDemoFile(const DemoFile& demo) {
    Lines out;
    out.text(demo.title);
    out.text(demo.music);
    out.text(demo.loadingMusic);
    out.text(demo.loadingText);
    out.text(demo.note);
    out.number(static_cast<long>(demo.scenes.size()));
    for (const DemoScene& scene : demo.scenes) {
        out.text(scene.name);
        out.number(static_cast<long>(scene.blocks.size()));
        for (const DemoBlock& b : scene.blocks) {
            out.number(b.start);
            out.number(b.end);
        }
        out.number(static_cast<long>(scene.layers.size()));
        for (const DemoLayer& layer : scene.layers) writeLayer(out, layer);
    }
    return out.take();
}
