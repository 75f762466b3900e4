#include "playback/demo.h"

#include "playback/load_findings.h"
#include "platform/time/tick.h"

TDemo::TDemo(SoundLibrary& soundLibrary, DemoTick tick)
    : Sound(soundLibrary), tick_(tick), findings_(std::make_unique<LoadFindings>(Model, PluginRegistry, Sound, fileName_)) {
    BeginTimerPeriod();  // held until the demo is destroyed
    pluginCallInProgress().time = &CurrentTime;  // the demo that plays is the one made last
}

TDemo::~TDemo() {
    if (pluginCallInProgress().time == &CurrentTime) pluginCallInProgress().time = nullptr;
    if (pluginCallInProgress().demoFile == fileName_.c_str()) pluginCallInProgress().demoFile = nullptr;
    // The music player object goes with the demo without a call into the sound library: the
    // music is neither stopped nor closed. Then the timer resolution is given back, and only
    // then is the renderer destroyed. No plug-in is called or unloaded.
    EndTimerPeriod();
    Renderer.reset();
}

void TDemo::AddScene(std::string_view name) { Model.AddScene(name); }

void TDemo::SetRenderer(DeviceContext dc) {
    Renderer = std::make_unique<TRendererGL>(dc);
}

void TDemo::setReport(LoadReport report) { findings_->setReport(std::move(report)); }
