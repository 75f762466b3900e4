/*
 * Runs a demo and its preview session without a window. start() writes and loads the demo, then
 * puts the session over it; play() steps the wall tick and gathers what the recording plug-ins
 * logged in each frame.
 */
#include "tests/preview/preview_fixture.h"

#include <cstdlib>

#include "playback/load_demo.h"

PreviewFixture::PreviewFixture() = default;

PreviewFixture::~PreviewFixture() {
    // The session refers to the demo and reports into said, so it goes first, while both still
    // exist.
    session.reset();
    demo.reset();
}

void PreviewFixture::start(const DemoText& text, const std::vector<std::string>& plugins, bool keepLoadingCalls) {
    for (const std::string& name : plugins) installTestPlugin("recorder.so", name);
    writeFile("data/demo.file", text.text());
    demo = std::make_unique<TDemo>(*sound, clock.tick());
    // Set before LoadDemo, so that loading already uses the private copies.
    demo->editPlugins().setModuleCopier(modules.copier());
    LoadDemo(*demo);
    demo->Start();
    session = std::make_unique<PreviewSession>(*demo, clock, modules, sessionFile,
                                               [this](const std::string& line) { said.push_back(line); });
    if (!keepLoadingCalls) clearPluginCalls();
}

std::vector<FrameSeen> PreviewFixture::play(const std::vector<FrameStep>& script) {
    std::vector<FrameSeen> seen;
    for (const FrameStep& step : script) {
        // Keys act on the previous frame's time: Space after 200 holds 200.
        for (uint32_t key : step.keys) session->key(key, step.shift);
        wall += step.afterMs;
        // Drops calls a key caused; those from beforeFrame on count for this frame.
        clearPluginCalls();
        session->beforeFrame();
        if (beforeEachFrame) beforeEachFrame();
        if (!demo->PlayFrame()) session->demoEnded();  // as the preview's window hook does
        FrameSeen frame;
        frame.calls = readPluginCalls();
        for (const PluginCall& call : frame.calls) {
            if (call.entry == "setTimeDLL" && frame.time < 0) frame.time = std::atoi(call.text.c_str());
            if (call.entry == "ExecuteDLL") frame.executed.push_back(call.text);
        }
        seen.push_back(frame);
    }
    return seen;
}

std::vector<FrameSeen> PreviewFixture::play(int count, uint32_t stepMs) {
    return play(std::vector<FrameStep>(static_cast<size_t>(count), FrameStep{.afterMs = stepMs}));
}
