// sync_play.h: what a linked sync editor does to the demo under the preview. Its keys replace
// the keys of the tracks the plug-ins read, its cursor seeks the demo, its pause pauses it, and
// the row the demo plays goes back to it while the demo plays.
//
//     SyncPlay sync(linkDesc, timing);           // timing: the source's bpm and rows_per_beat
//     ... between frames: sync.beforeFrame(session);   (PreviewSession::beforeFrame does it)
//
// A track is the editor's once the editor holds a key of it: the plug-ins then read the editor's
// keys alone, each at its row's time (sync_rows.h). A track the editor holds no key of plays the
// demo's own keys. A new connection starts with no key: the editor sends those it holds. Keys typed during a poll reach data/controllers.txt, and through it the
// plug-ins, before the frame that follows it.
//
// SAVE_TRACKS writes the editor's tracks into the demo source's [[track]] tables, every other line
// of the source as it was (save_tracks.h); under a demo file data/controllers.txt, which already
// holds them, is the saved copy.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo_source/controller_tracks.h"
#include "demo_source/sync_rows.h"
#include "programs/preview/sync_link.h"

class PreviewSession;

class SyncPlay {
public:
    SyncPlay(SyncLinkDesc link, SyncTiming timing);

    void beforeFrame(PreviewSession& session);
    // The demo's own tracks (a source's, or the file's), which the editor's tracks stand in front of.
    void setDemoTracks(std::vector<ControllerTrack> tracks) { demoTracks_ = std::move(tracks); }
    // The demo's tracks with the editor's in place of those it holds keys of, and the editor's
    // other tracks after them.
    std::vector<ControllerTrack> playedTracks() const;
    // The editor's tracks that hold keys, each key at its row's time.
    std::vector<ControllerTrack> editorTracks() const;

    const SyncTiming& timing() const { return timing_; }
    const SyncLink& link() const { return link_; }

private:
    struct RowKey {
        float value;
        uint8_t ease;
    };
    void save(PreviewSession& session);

    SyncLink link_;
    SyncTiming timing_;
    std::function<void(const std::string&)> say_;
    std::vector<ControllerTrack> demoTracks_;
    std::map<std::string, std::map<uint32_t, RowKey>> editor_;  // by track, by row
    int64_t lastRow_ = -1;  // the row last sent or set by the editor
    uint64_t connections_ = 0;  // the link's connections seen
    std::vector<SyncMessage> heard_;
};
