#include "programs/preview/read_demo.h"

#include "model/demo_reader.h"
#include "platform/signals/fatal_signal.h"

DemoModel ReadDemo(const std::string& path, std::optional<DemoInput>& input, DemoSourceLines* lines) {
    input.reset();
    input.emplace(OpenDemoInput(path));  // a source that does not build throws here
    DemoModel model;
    // The built file lives in memory only: errors name the lines the author knows.
    DemoReadHooks hooks;
    hooks.place = input->places();
    ReadDemoAsPlayer(input->path(), model, hooks, lines);
    CompileDemo(model, input->where(0));
    return model;
}

void writeCrashLine(SignalText& out, int32_t line, const void* data) {
    const DemoInput& input = *static_cast<const DemoInput*>(data);
    out.add(input.name().c_str());
    if (!input.isSource()) {
        out.add(":").number(line);
        return;
    }
    const SourcePlace place = input.placeOfLine(line);
    if (place.line > 0) out.add(":").number(place.line).add(":").number(place.column);
}
