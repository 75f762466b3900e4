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
// What the demo file holds is the Model (model/demo_model.h), read by the demo file reader
// (model/demo_reader.h), which has no side effects of its own. TDemo drives that reader and hangs
// the player's start-up on its hooks: the loading music when the header is read, a loading frame
// before each scene, the demo music and the plug-ins when the reading ends. It owns the music
// player, the plug-in registry and the renderer, and the clock and the scheduler (Prepare to
// ExecuteCommand, in clock.cpp and scheduler.cpp) with what they keep between frames.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "playback/demo_tick.h"
#include "playback/load_report.h"
#include "platform/device_context.h"
#include "plugins/plugin_call.h"
#include "plugins/plugins.h"
#include "renderers/renderer_gl.h"
#include "sound/sound.h"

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
    DemoModel ReplaceModel(DemoModel&& model);

    // Loading screen: one frame, one step.
    void DrawLoadingProgress(std::string_view sceneName);

    // Clock and scheduler. Prepare throws DemoFileError("<file>: scene S, layer K: ...") when
    // filling in the demo's variables would cost more than its CompileBudget (model/fx.h).
    void Prepare();
    void Start();
    void UpdateTime();
    void SetTime(int32_t milliseconds);
    bool PlayFrame();
    int32_t RunScene(int32_t index);
    int32_t ExecuteCommand(std::string_view line);

    // The demo time as of the last UpdateTime (0 until the clock runs), as the title shows it.
    int32_t Time() const { return CurrentTime; }
    bool ClockRunning() const { return Running; }
    // For a program that moves its own tick (playback/demo_tick.h): the time UpdateTime would
    // read at `tick`, and the tick at which it would read `milliseconds`, both wrapping at 2^32.
    int32_t TimeAtTick(uint32_t tick) const;
    uint32_t TickAtTime(int32_t milliseconds) const;

    DemoModel Model;  // the scenes and the header's texts
    int32_t SceneCount() const { return Model.SceneCount(); }

    TSound Sound;
    TPlugins PluginRegistry;
    bool Prepared = false;
    std::unique_ptr<TRendererGL> Renderer;
    bool HasRenderer = false;
    int32_t LoadSteps = 0;

    // What the demo tells its author while it loads and prepares (playback/load_report.h).
    LoadReport Report;

private:
    // The clock: CurrentTime = LastTick - StartTick + TimeOffset, read from tick_.
    DemoTick tick_;
    int32_t CurrentTime = 0;
    int32_t TimeOffset = 0;
    uint32_t StartTick = 0;
    uint32_t LastTick = 0;
    bool Running = false;

    void startLoadingMusic();
    // LoadFromFile's reading, by ReadDemoFile or ReadDemoAsPlayer (model/demo_reader.h).
    using ModelRead = void (*)(const std::string&, DemoModel&, const DemoReadHooks&, DemoSourceLines*);
    void readFile(const std::string& fileName, ModelRead read);

    // What Report says, and the lines it names (load_findings.cpp).
    void reportMusic(const std::string& file, int32_t line, const char* which);
    void reportPlugins(int32_t firstModule);
    void noteMissedWord(std::string_view word, int32_t scene, int32_t layer, int32_t compiledLine);
    void reportMissedWords();
    std::string place(int32_t line) const;  // "data/demo.file:27", or the file alone for line 0
    // Where the file's parts stand: noted while reading, or read again now. Null when unknown.
    const DemoSourceLines* sourceLines();
    // The file line of a compiled script line of a layer, or 0 when unknown.
    int32_t scriptLine(int32_t scene, int32_t layer, int32_t compiledLine);
    // The file lines of a layer's compiled lines, as far as they are known already (the file is
    // not read for them): what the plans keep for a crash report.
    struct LineFinder {
        std::span<const int32_t> script;  // the file line of each authored line
        std::vector<int32_t> sources;                  // the authored line of each compiled one
        int32_t operator()(int32_t compiledLine) const;  // 0 when unknown
    };
    LineFinder scriptLines(int32_t scene, int32_t layer, const TFX& effect) const;
    int32_t pluginLine(std::string_view name);  // where the name first stands, or 0

    std::unique_ptr<DemoSourceLines> sourceLines_;
    bool sourceLinesRead_ = false;  // noted, or read again: never read a second time
    std::unordered_set<std::string> musicReported_;  // "line:file", so a header read twice says it once
    // Command words that reach no plug-in, each with its first line, noted while Prepare plans
    // the layers and said at its end.
    struct MissedWord {
        std::string word;
        int32_t scene, layer, compiledLine;
    };
    bool noteMissedWords_ = false;
    std::vector<MissedWord> missedWords_;
    std::unordered_set<std::string> wordsMissed_;

    // What RunScene makes of a layer whose compiled lines are frozen: the calls its lines make,
    // each with the ExecuteDLL entry of the plug-in its command word names and the finished
    // argument text, found once instead of in every frame (playback/scheduler.cpp). A plan stays
    // valid while the lines and the registry keep their versions: the registry's changes when a
    // module is added, replaced or retired, which is all that moves a name's entries.
    using PlannedCall = PlannedPluginCall;  // plugins/plugin_call.h
    struct LayerPlan {
        uint64_t linesVersion = 0;
        uint64_t registryVersion = UINT64_MAX;  // none yet
        bool hasLines = false;
        int32_t lastStatus = 1;  // what the layer's last line returns: 0 for an exit, else 1
        std::vector<PlannedCall> calls;  // the lines that reach a plug-in, in order
        std::vector<PlannedCallSource> sources;  // beside calls: read only by a crash report
        std::string texts;               // NUL-terminated, one after another
    };
    const LayerPlan& makeLayerPlan(int32_t scene, int32_t layer, const TFX& effect);
    int32_t runPlanned(int32_t scene, int32_t layer, const TFX& effect, int32_t status);
    int32_t runJoined(int32_t scene, int32_t layer, const TFX& effect, int32_t status);

    std::vector<std::vector<LayerPlan>> plans_;  // [scene][layer]
    // Each scene's "start,end," of the block information, kept while the bounds stay the same.
    struct BlockBoundsText {
        int32_t start = 0;
        int32_t end = 0;
        uint8_t size = 0;  // 0: nothing kept yet
        char text[24];     // two 32-bit numbers and two commas at the most
    };
    std::vector<BlockBoundsText> blockTexts_;  // [scene]
    // Each planned call copies its text into this before handing it over, since a plug-in may
    // write into what it gets; it holds the longest planned text.
    std::vector<char> callText_;
    std::string fileName_;  // as LoadFromFile was given it, for errors found after the reading

    // Lines that are not frozen are joined in this, so that it allocates only until it fits.
    std::string commandLine_;
};
