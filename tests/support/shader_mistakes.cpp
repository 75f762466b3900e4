/*
 * Writes a small demo and its shader files into the working directory and returns them with the
 * messages expected for their mistakes. The demo text is made once, then both written and searched
 * for line numbers, so the expected places follow the text when its layout changes. All paths are
 * relative, so the caller should already be in a temporary folder.
 */
#include "shader_mistakes.h"

#include <stdexcept>

#include "demo_text.h"
#include "temp_dir.h"

namespace {
// The 1-based number of the first line of `text` that is exactly `line`.
int lineOf(const std::string& text, const std::string& line) {
    int number = 1;
    for (size_t from = 0; from < text.size(); ++number) {
        size_t end = text.find('\n', from);
        // A last line without a newline ends where the text ends.
        if (end == std::string::npos) end = text.size();
        if (text.compare(from, end - from, line) == 0 && end - from == line.size()) return number;
        from = end + 1;
    }
    // Throwing stops a changed demo from giving an expectation that points at a wrong line.
    throw std::logic_error("no line '" + line + "' in the demo");
}
}  // namespace

ShaderMistakes WriteShaderMistakes() {
    installTestPlugin("recorder.so", "shader.so");
    // The stray "+" stands on the second line, which the expected "data/broken.frag:2:" relies on.
    writeFile("data/broken.frag", "void mainImage(out vec4 c, in vec2 p) {\n    c = vec4(1.0) +;\n}\n");
    writeFile("data/textured.frag",
              "// iChannel0: data/noise.png\nvoid mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, p / 64.0); }\n");
    DemoText demo;
    demo.scenes = {
        {.name = "Shaders", .blocks = {{0, 1000}, {250, 750}},
         .layers = {{.script = {"shader.so data/broken.frag"}, .plugins = {"shader.so"}},
                    {.script = {"shader.so data/missing.frag 0.5"}},
                    {.script = {"shader.so data/textured.frag"}}}},
        {.name = "End", .blocks = {{1000, 1100}}, .layers = {{.script = {"exit "}}}},
    };
    const std::string text = demo.text();
    writeFile("data/demo.file", text);
    // A block is two lines, its start and its end: the earlier block starts two lines above.
    auto at = [&](const std::string& line) { return "data/demo.file:" + std::to_string(lineOf(text, line)); };
    return {demo, {
        {at("250"), "'Shaders': the block from 2.5 s [250] to 7.5 s [750] is never in force: it lies inside the block "
                    "from 0 s [0] to 10 s [1000] (data/demo.file:" + std::to_string(lineOf(text, "250") - 2) + ")"},
        {at("shader.so data/broken.frag"), "data/broken.frag: does not compile: data/broken.frag:2:"},
        {at("shader.so data/missing.frag 0.5"), "data/missing.frag: cannot read it: No such file or directory"},
        {at("shader.so data/textured.frag"), "data/textured.frag:1: iChannel0: cannot load data/noise.png: No such file or directory"},
    }};
}
