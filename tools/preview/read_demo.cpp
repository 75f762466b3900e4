#include "read_demo.h"

#include <stdexcept>

#include "common/demo_file_error.h"
#include "demo_source/demo_input.h"
#include "model/demo_reader.h"

DemoModel ReadDemo(const std::string& path) {
    const DemoInput input = OpenDemoInput(path);  // a source that does not build throws here
    DemoModel model;
    model.AddScene("New Scene");  // as the player's demo starts, so the file's first scene takes it over
    try {
        ReadDemoFile(input.path(), model);
        CompileDemo(model, input.path());
    } catch (const DemoFileError& error) {
        if (!input.isSource()) throw;
        // The built file lives in memory only; the author knows the source's lines.
        throw std::runtime_error(input.translate(error.what()));
    }
    return model;
}
