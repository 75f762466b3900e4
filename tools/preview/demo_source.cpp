#include "demo_source.h"

#include "model/demo_reader.h"

DemoModel ReadDemoSource(const std::string& fileName) {
    DemoModel model;
    model.AddScene("New Scene");  // as the player's demo starts, so the file's first scene takes it over
    ReadDemoFile(fileName, model);
    CompileDemo(model, fileName);
    return model;
}
