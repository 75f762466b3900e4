// preview_session.h: what the preview adds to a playing demo: the author's keys, the loop, and
// reloading the demo file and rebuilt plug-ins while it plays.
//
//     PrivateModules modules;                            // every plug-in from a private copy
//     PreviewClock clock;
//     ... the demo made on clock.tick(), loaded and started ...
//     PreviewSession session(demo, clock, modules, "data/demo.file");
//     session.watch(150);                               // the demo's and the plug-ins' folders
//     ... on a key:       session.key(virtualKey, shiftHeld);
//     ... every frame:    session.beforeFrame(); (the demo's frame) session.AfterFrame();
//
// Everything happens between frames, on the thread that draws them: the demo's time moves only
// through the clock's tick, and the music is paused and positioned by the music player's own
// SetPaused and Seek, which leave its playing state alone.
//
// Keys (virtual-key codes): Space pauses and resumes; Left and Right seek 1 s, 10 s with Shift;
// Home goes to 0; Page Up and Page Down go to the previous and next start of any block; 0-9
// choose the scene whose block L loops (by default the last scene active at the time), and [ and ]
// the one before and after it, to reach scenes past 9; scenes are numbered from 0, as everywhere
// else; L starts and ends the loop; R reads the demo file again; Tab shows and hides the overlay.
// With a tempo (musicalTempo): . and , go to the next and previous beat, a bar with Shift; Down
// and Up to the next and previous row of a module, as a tracker's cursor moves; Shift+L loops the
// bar playing, and each Shift+L after doubles the bars looped (L ends it, as any loop).
//
// The demo's exit line does not end the preview: demoEnded pauses it on the last frame, and
// Space or a seek goes on past it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo_source/demo_input.h"
#include "demo_source/musical_time.h"
#include "diagnostics/demo_report.h"
#include "model/demo_reader.h"
#include "programs/preview/preview_clock.h"
#include "programs/preview/shader_compile_queue.h"

class TDemo;
class FolderWatch;
class ControllerSync;
class PrivateModules;
class SyncPlay;
struct SyncLinkDesc;
struct SyncTiming;
struct ControllerTrack;

namespace preview_keys {
inline constexpr uint32_t kTab = 9, kSpace = 32, kPageUp = 33, kPageDown = 34, kHome = 36, kLeft = 37, kRight = 39;
inline constexpr uint32_t kLoop = 'L', kReload = 'R';
inline constexpr uint32_t kPreviousScene = 219, kNextScene = 221;  // [ and ]
inline constexpr uint32_t kPreviousBeat = 188, kNextBeat = 190;     // , and .
inline constexpr uint32_t kPreviousRow = 38, kNextRow = 40;         // Up and Down
}  // namespace preview_keys

class PreviewSession {
public:
    // `say` gets each message for the author's standard error (reload errors); may be empty.
    // `modules` has loaded the demo's plug-ins and loads their rebuilds.
    PreviewSession(TDemo& demo, PreviewClock& clock, PrivateModules& modules, std::string demoFile,
                   std::function<void(const std::string&)> say = {});
    ~PreviewSession();
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // True when the key is one of the preview's.
    bool key(uint32_t virtualKey, bool shift);
    // Before a frame: the changes the watch found, then the loop's return to its start.
    void beforeFrame();

    // Watches the folders of the demo file and of every plug-in file for changes, each
    // reported once quiet for `settleMs` (folder_watch.h).
    void watch(int settleMs);
    // A file that changed on disk: the demo file is read again, a plug-in's file reloaded, and
    // data/controllers.txt handed to every plug-in again (AssignController) when its text changed.
    void changed(const std::string& path);
    // Reads the demo file again and swaps it in at the current time; on an error keeps the
    // demo that plays and notes the error (demoError) until a good file arrives. Music the
    // header names anew is opened, and put at the demo's time once the next frame starts it.
    void reloadDemo();
    // The demo could not be read at the start, so an empty one plays: the error is shown as after
    // a later edit, and the first good read replaces the empty demo.
    void startWithoutDemo(std::string error);
    bool hasGoodDemo() const { return hasGoodDemo_; }
    // Reloads the plug-in of registry slot `slot` from a private copy of the file at `path`; one
    // left out after a crash is taken back.
    bool reloadPlugin(int32_t slot, const std::string& path);

    // The demo's exit line ran in the frame just drawn: the preview pauses there, once each time
    // the time reaches it (a seek back before it lets it pause there again).
    void demoEnded();
    bool atExitLine() const { return atExitLine_; }  // paused there, and not gone on since

    // After a crash: the preview comes back paused at `ms`, the report in the red band until the
    // plug-ins left out load again; `back` hears of each that does, by its name.
    void restore(int32_t ms, std::vector<std::string> crashReport, std::function<void(const std::string&)> back);
    const std::vector<std::string>& crashReport() const { return crashReport_; }

    // Seeks the demo and its music (what the seek keys do).
    void seekTo(int32_t ms);
    void setPaused(bool paused);

    struct Loop {
        bool on = false;
        int32_t scene = -1;          // a block's loop: the block's scene; -1 for bars
        int32_t start = 0, end = 0;  // the block's bounds, hundredths of a second
        // A loop of whole bars (Shift+L): the first bar, counted from 1, and how many; the time
        // goes back to startMs once it reaches endMs, the start of the bar after the last.
        int32_t firstBar = 0, bars = 0;
        int32_t startMs = 0, endMs = 0;  // for both kinds: the range in ms
    };
    const TDemo& Demo() const { return demo_; }
    bool paused() const { return clock_.paused(); }
    int32_t timeNow() const;
    const Loop& loopRange() const { return loop_; }
    int32_t chosenScene() const { return chosenScene_; }  // -1: the last active one
    bool overlayVisible() const { return overlay_; }
    const std::string& demoError() const { return demoError_; }  // "" when the last read was good
    std::vector<std::string> pluginErrors() const;               // one per plug-in that does not load
    // What the inspector finds in the demo that plays. Asked for, it is found again on a thread
    // of its own when the demo, a plug-in, or a shader or image that a shader line reads changed
    // since; until it is ready the last findings stand (none at first). Once a reload has read
    // the demo, its checks run on a copy of what that reload read and compiled, never on a
    // second reading; before, on the demo file as the inspector reads it. Nothing is inspected
    // while nobody asks, and nothing waits for the thread: a session that ends leaves it to the
    // process's end. Shaders are compiled on this thread's context, in beforeFrame.
    const std::vector<Problem>& problems();
    // How long the demo plays, as the inspector and the capture say (model/demo_length.h), from
    // the last findings; nullopt until they are in, or when nothing bounds the demo.
    const std::optional<DemoPlayLength>& length() const { return length_; }
    int32_t inspectionsStarted() const { return inspections_; }
    bool inspecting() const { return inspecting_ != nullptr; }  // started, and its findings not yet taken
    // The controller tracks the plug-ins read (controller_sync.h).
    ControllerSync& controllers() { return *controllers_; }
    // The plug-ins read `tracks` from now on: written to data/controllers.txt and handed to every
    // plug-in again, when that changes the file.
    void playTracks(const std::vector<ControllerTrack>& tracks);

    // Links the preview to a sync editor (sync_play.h), polled in every beforeFrame; rows stand at
    // the times `timing` gives them.
    void linkSync(const SyncLinkDesc& link, const SyncTiming& timing);
    SyncPlay* sync() { return sync_.get(); }
    // Every track the demo uses: those of data/controllers.txt (a source's [[track]] tables are
    // written there), then each one a line names (@name) that the file lacks, in the lines' order,
    // then each one a loaded plug-in's description says it reads (by its whole name).
    const std::vector<std::string>& trackNames() const { return trackNames_; }
    const std::string& demoFile() const { return demoFile_; }

    // The tempo bars and beats follow: the source's bpm, beats_per_bar and first_beat (nothing
    // for a demo file), with the music's rows when it is a module, read again with each reload.
    void setSourceTempo(const MusicalTempo& tempo);
    const MusicalGrid& musicalGrid() const { return grid_; }
    // "bar 12 beat 3   order 4 row 32", as much of it as the tempo gives; "" without one.
    std::string positionText(int32_t ms) const;

private:
    int32_t lastActiveScene(int32_t time) const;
    void toggleLoop();
    void loopBars();
    // The time a musical key goes to, or nullopt where the music gives none.
    std::optional<int32_t> beatStep(int32_t now, int32_t beats, bool forward) const;
    std::optional<int32_t> rowStep(int32_t now, bool forward) const;
    std::vector<int32_t> blockStarts() const;  // every block's start in ms, sorted, once each
    void inspect();  // the findings are stale
    void startInspecting();
    void updateWatch();
    void updateTrackNames();

    TDemo& demo_;
    PreviewClock& clock_;
    PrivateModules& modules_;
    std::string demoFile_;
    // What the last good reload read, which the demo plays: the input, whose lines name crash
    // reports, and where the reader found each part, for the inspection of that same reading.
    struct Reading {
        DemoInput input;
        DemoSourceLines lines;
    };
    std::optional<Reading> read_;
    std::function<void(const std::string&)> say_;
    Loop loop_;
    int32_t chosenScene_ = -1;
    bool overlay_ = false;
    std::string demoError_;
    bool hasGoodDemo_ = true;
    std::map<int32_t, std::string> pluginErrors_;  // by registry slot

    int settleMs_ = -1;  // < 0: not watching
    std::vector<std::string> watchedFolders_;
    std::unique_ptr<FolderWatch> watch_;

    bool musicToPlace_ = false;  // music opened by a reload, to be put at the demo's time once it plays
    bool atExitLine_ = false;
    int32_t exitPausedAt_ = -1;  // where the exit line paused the preview last; -1: nowhere yet
    std::vector<std::string> crashReport_;
    std::function<void(const std::string&)> pluginBack_;

    struct Inspection;  // shared with its thread
    std::shared_ptr<Inspection> inspecting_;
    int32_t inspections_ = 0;
    std::vector<Problem> problems_;
    std::optional<DemoPlayLength> length_;
    std::vector<std::string> shaderFiles_;
    bool problemsStale_ = true;
    // Shared with the inspection thread, which may outlive the session: closed when it ends.
    std::shared_ptr<ShaderCompileQueue> shaderCompiles_ = std::make_shared<ShaderCompileQueue>();
    std::unique_ptr<ControllerSync> controllers_;
    std::unique_ptr<SyncPlay> sync_;
    std::vector<std::string> trackNames_;
    MusicalGrid grid_;
};
