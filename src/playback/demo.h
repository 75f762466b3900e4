// demo.h: the player's demo: the demo as data, and the services that load and play it.
//
//     TDemo demo(soundLibrary);           // the music player plays through this library; the
//                                         // clock reads the wall tick unless given a DemoTick
//     demo.SetRenderer(dc);                // optional: without it no loading frame is drawn
//     demo.Load("data/demo.file");        // the first scene, LoadHeader (which starts the loading
//                                         // music), LoadFromFile; throws DemoFileError
//     demo.Prepare();
//     demo.Start();
//     while (demo.PlayFrame()) { ... }
//
// The demo file is read by the demo file reader (model/demo_reader.h) into the demo's model;
// TDemo hangs the player's start-up on the reading: the loading music when the header is read, a
// loading frame before each scene, the demo music and the plug-ins when the reading ends. It owns
// the model, the music player, the plug-in registry and the renderer; tools read them through the
// accessors below, and change them only through the few that say what they are for. A demo is
// made once and never copied: the plug-ins' crash reports and clock point into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "playback/demo_tick.h"
#include "playback/load_report.h"
#include "playback/scene_plans.h"
#include "platform/window/device_context.h"
#include "plugins/plugins.h"
#include "renderers/renderer_gl.h"
#include "sound/sound.h"

class LoadFindings;
class SoundLibrary;
class TextFile;

class TDemo {
public:
    explicit TDemo(SoundLibrary& soundLibrary, DemoTick tick = {});
    ~TDemo();  // releases the music player object, the timer resolution and the renderer
    TDemo(const TDemo&) = delete;
    TDemo& operator=(const TDemo&) = delete;

    // Building.
    void AddScene(std::string_view name);  // the new scene comes with one layer "New Layer"
    void SetRenderer(DeviceContext dc);    // needs a current OpenGL context
    // What the demo tells its author while it loads and prepares (playback/load_report.h); set it
    // before LoadHeader (or Load), since findings are said as the reading meets them.
    void setReport(LoadReport report);

    // Loading. Both throw DemoFileError; LoadFromFile still closes the file, opens the demo music
    // and loads the plug-ins read so far before its error leaves it.
    void LoadHeader(const std::string& fileName);   // the header alone; starts the loading music
    void LoadFromFile(const std::string& fileName);  // the whole file, into a demo fresh from AddScene
    // AddScene("New Scene"), LoadHeader and LoadFromFile in one, on a demo fresh from its
    // constructor: the model's read as the player starts (ReadDemoAsPlayer) with the player's
    // hooks, as LoadDemo (playback/load_demo.h) uses it.
    void Load(const std::string& fileName);
    void ReadHeader(TextFile& file);
    void LoadPlugins();  // every plug-in name of every effect, offered to the registry in order

    // For a tool that swaps the demo while it plays; the player never does. Takes over a model
    // read and compiled elsewhere (ReadDemoFile, CompileDemo): its plug-in names are offered to
    // the registry (new ones load and are reported), the names it no longer holds are retired
    // (they stay loaded and receive nothing), every plan is dropped, and every scene's lines run
    // once, as Prepare runs them, without loading frames. The clock and the music go on. The
    // old model is handed back, for the caller to free where it costs no frame.
    DemoModel replaceModel(DemoModel&& model);

    // Loading screen: one frame, one step; nothing without a renderer or before the header.
    void DrawLoadingProgress(std::string_view sceneName);

    // Clock and scheduler. Prepare throws DemoFileError("<file>: scene S, layer K: ...") when
    // filling in the demo's variables would cost more than its CompileBudget (model/fx.h).
    void Prepare();
    void Start();
    void UpdateTime();
    void SetTime(int32_t milliseconds);
    bool PlayFrame();
    // What PlayFrame does first: when the demo music is not playing, starts it and the demo time
    // from 0. A program that mixes a frame's sound before the frame is drawn (the capture) calls
    // it first, so that the first frame's sound is the music's start; the frame then finds the
    // music playing.
    void StartMusicIfStopped();
    int32_t RunScene(int32_t index);
    int32_t ExecuteCommand(std::string_view line);

    // The demo time as of the last UpdateTime (0 until the clock runs), as the title shows it.
    int32_t time() const { return CurrentTime; }
    bool clockRunning() const { return Running; }
    // For a program that moves its own tick (playback/demo_tick.h): the time UpdateTime would
    // read at `tick`, and the tick at which it would read `milliseconds`, both wrapping at 2^32.
    int32_t timeAtTick(uint32_t tick) const;
    uint32_t tickAtTime(int32_t milliseconds) const;

    // What the demo holds and owns.
    const DemoModel& model() const { return Model; }  // the scenes and the header's texts
    int32_t SceneCount() const { return Model.SceneCount(); }
    const TSound& music() const { return Sound; }
    const TPlugins& plugins() const { return PluginRegistry; }
    // The renderer frames are drawn through (beginFrame, endFrame, text); null until SetRenderer.
    TRendererGL* renderer() { return Renderer.get(); }
    const TRendererGL* renderer() const { return Renderer.get(); }
    bool prepared() const { return Prepared; }    // Prepare has run
    int32_t loadSteps() const { return LoadSteps; }  // loading frames drawn so far

    // For a test or tool that builds or changes the demo in place instead of reading a file. A
    // layer whose compiled lines change is planned again when it next runs.
    DemoModel& editModel() { return Model; }
    // For a program that seeks, pauses or changes the music under the demo while it plays; the
    // player leaves the music to LoadFromFile and PlayFrame.
    TSound& controlMusic() { return Sound; }
    // For a program that adds, reloads or re-assigns plug-ins while the demo plays: every change
    // moves the registry's version, and the scheduler plans again.
    TPlugins& editPlugins() { return PluginRegistry; }

private:
    void startLoadingMusic();
    // LoadFromFile's reading, by ReadDemoFile or ReadDemoAsPlayer (model/demo_reader.h).
    using ModelRead = void (*)(const std::string&, DemoModel&, const DemoReadHooks&, DemoSourceLines*);
    void readFile(const std::string& fileName, ModelRead read);
    // The dispatch of one layer: by its plan when its compiled lines are frozen, else joined and
    // looked up line by line.
    int32_t runPlanned(int32_t scene, int32_t layer, const TFX& effect, int32_t status);
    int32_t runJoined(int32_t scene, int32_t layer, const TFX& effect, int32_t status);

    DemoModel Model;
    TSound Sound;
    TPlugins PluginRegistry;
    bool Prepared = false;
    std::unique_ptr<TRendererGL> Renderer;
    int32_t LoadSteps = 0;

    // The clock: CurrentTime = LastTick - StartTick + TimeOffset, read from tick_.
    DemoTick tick_;
    int32_t CurrentTime = 0;
    int32_t TimeOffset = 0;
    uint32_t StartTick = 0;
    uint32_t LastTick = 0;
    bool Running = false;

    std::string fileName_;  // as LoadFromFile was given it, for errors found after the reading
    // Said only while loading and preparing, so it stays out of the frame's way behind a pointer;
    // the plans are a member, since every layer of every frame reads them.
    std::unique_ptr<LoadFindings> findings_;
    ScenePlans plans_;
    // The crash report's record (plugins/plugin_call.h), reached through a pointer kept here: the
    // scheduler stores into it a dozen times a scene, and the accessor is a call of its own.
    PluginCallState* callInProgress_ = &pluginCallInProgress();
};
