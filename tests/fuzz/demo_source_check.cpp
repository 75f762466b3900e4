#include "tests/fuzz/demo_source_check.h"


#include <cstdio>
#include <cstdlib>

#include "common/demo_file_error.h"
#include "demo_source/demo_source.h"
#include "tests/fuzz/memory_file.h"
#include "tests/support/fixtures/model_text.h"

namespace {

const char* const kName = "data/demo.file";  // what compile errors name, the same for both files

// The model as read, and compiled, from the file at `path`, with the error that stopped it.
std::string modelOf(const std::string& path, bool asThePlayer) {
    // Lives outside the try block, so whatever was read before an error is still described and
    // compared.
    DemoModel model;
    if (asThePlayer) model.AddScene("New Scene");
    std::string error;
    try {
        ReadDemoFile(path, model);
        CompileDemo(model, kName);
    } catch (const DemoFileError& e) {
        error = e.what();
        // The two files have different paths, so a leading path is swapped for the common name;
        // otherwise equal errors would compare as different.
        if (error.compare(0, path.size(), path) == 0) error.replace(0, path.size(), kName);
    }
    return DescribeModel(model) + "error: " + error + "\n";
}

// The demo file built from a source.
std::string build(const std::string& source, std::string& broken) {
    DemoModel model;
    try {
        ReadDemoSourceText(source, "demo.toml", model);
        return WriteDemoFile(model);
    } catch (const DemoSourceError& e) {
        broken = std::string("the source does not build: ") + e.what();
    } catch (const std::invalid_argument& e) {
        broken = std::string("the model cannot be written: ") + e.what();
    }
    // Reached only with `broken` set, so callers test that before using the bytes.
    return {};
}

}  // namespace

std::string CheckDemoSourceRoundTrip(const uint8_t* data, size_t size, bool* compared) {
    static MemoryFile original, built;
    if (compared) *compared = false;
    const std::string& path = original.write(data, size);
    std::string source;
    try {
        source = UnbuildDemoFile(path);
    } catch (const DemoFileError&) {
        return "";  // a file the reader refuses has no source
    }
    if (compared) *compared = true;

    std::string broken;
    const std::string bytes = build(source, broken);
    if (!broken.empty()) return broken;
    const std::string& builtPath = built.write(bytes.data(), bytes.size());
    for (const bool asThePlayer : {true, false}) {
        const std::string before = modelOf(path, asThePlayer), after = modelOf(builtPath, asThePlayer);
        if (before != after)
            return std::string("build(unbuild(F)) reads into another model") + (asThePlayer ? " as the player reads" : "") +
                   ":\n--- F\n" + before + "--- build(unbuild(F))\n" + after;
    }

    // Unbuilt under F's name, the built file's source names the same file in its first comment;
    // when it is then the very source S, building it again can only give build(S), so that
    // second build (a TOML parse and a write) is left out.
    const std::string& rebuiltPath = original.write(bytes.data(), bytes.size());
    std::string again;
    try {
        again = UnbuildDemoFile(rebuiltPath);
    } catch (const DemoFileError& e) {
        return std::string("the file built is refused: ") + e.what();
    }
    if (again == source) return "";
    const std::string rebuilt = build(again, broken);
    if (!broken.empty()) return broken;
    if (rebuilt != bytes) return "build(unbuild(build(S))) differs from build(S) for S = unbuild(F)";
    return "";
}
