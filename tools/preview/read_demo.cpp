#include "read_demo.h"

#include "demo_source/demo_input.h"
#include "model/demo_reader.h"

DemoModel ReadDemo(const std::string& path, std::vector<ControllerTrack>* tracks) {
    const DemoInput input = OpenDemoInput(path);  // a source that does not build throws here
    if (tracks) *tracks = input.tracks();
    DemoModel model;
    model.AddScene("New Scene");  // as the player's demo starts, so the file's first scene takes it over
    // The built file lives in memory only: errors name the lines the author knows.
    DemoReadHooks hooks;
    hooks.place = input.places();
    ReadDemoFile(input.path(), model, hooks);
    CompileDemo(model, input.where(0));
    return model;
}
