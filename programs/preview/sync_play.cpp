/*
 * Carries out what a sync editor sends between two frames and tells it the row the demo has
 * reached. beforeFrame polls the link, folds the key messages into editor_, a map from track name
 * to row to key, and hands the session one merged set of tracks after the whole batch.
 * editorTracks turns that map into timed keys, playedTracks lays them over the demo's own, and
 * save writes them out. lastRow_ keeps a row that both sides know from being sent again.
 */
#include "programs/preview/sync_play.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "demo_source/demo_input.h"
#include "demo_source/save_tracks.h"
#include "programs/preview/preview_session.h"

SyncPlay::SyncPlay(SyncLinkDesc link, SyncTiming timing) : link_(link), timing_(timing), say_(link.say) {}

std::vector<ControllerTrack> SyncPlay::editorTracks() const {
    std::vector<ControllerTrack> tracks;
    for (const auto& [name, rows] : editor_) {
        // A track whose last key was deleted keeps an empty entry in editor_; passing over it lets
        // the demo's own keys play again.
        if (rows.empty()) continue;
        ControllerTrack track;
        track.name = name;
        // The map gives rows in ascending order, so a new key is compared with the last one alone:
        // if rows 7 and 8 both fell on 40 ms, row 8's key would remain.
        for (const auto& [row, key] : rows) {
            const int32_t ms = SyncRowMs(row, timing_);
            // Rows closer than a millisecond: the later row's key stands there.
            if (!track.keys.empty() && track.keys.back().ms >= ms) track.keys.pop_back();
            track.keys.push_back({ms, SyncValueOfFloat(key.value), static_cast<vantor2_ease>(key.ease)});
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<ControllerTrack> SyncPlay::playedTracks() const {
    std::vector<ControllerTrack> editor = editorTracks();
    std::vector<ControllerTrack> played;
    std::set<std::string> taken;
    for (const ControllerTrack& own : demoTracks_) {
        const auto typed = std::find_if(editor.begin(), editor.end(), [&](const ControllerTrack& t) { return t.name == own.name; });
        if (typed == editor.end()) {
            played.push_back(own);
            continue;
        }
        played.push_back(*typed);
        // editorTracks fills in just the name and keys, so the place comes from the demo's track.
        played.back().place = own.place;
        taken.insert(own.name);
    }
    for (ControllerTrack& track : editor)
        if (!taken.count(track.name)) played.push_back(std::move(track));
    return played;
}

void SyncPlay::beforeFrame(PreviewSession& session) {
    heard_.clear();
    link_.poll(session.trackNames(), heard_);
    bool keysChanged = false;
    // An editor linked anew sends every key it holds for the tracks asked for: what an editor
    // before it typed is not its, and it is told the row the demo is at.
    if (link_.connections() != connections_) {
        connections_ = link_.connections();
        keysChanged = !editor_.empty();
        editor_.clear();
        lastRow_ = -1;
    }
    for (const SyncMessage& message : heard_) {
        switch (message.kind) {
        case SyncMessage::Kind::SetKey:
            // message.track indexes the names the link has asked for. A second key on the same row
            // replaces the first.
            editor_[link_.asked()[message.track]][message.row] = {message.value, message.ease};
            keysChanged = true;
            break;
        case SyncMessage::Kind::DeleteKey:
            // The erase stands left of the || so that it runs even when keysChanged is already
            // true.
            keysChanged = editor_[link_.asked()[message.track]].erase(message.row) > 0 || keysChanged;
            break;
        case SyncMessage::Kind::SetRow:
            session.seekTo(SyncRowMs(message.row, timing_));
            // Noted as known, so that the editor's own seek is not sent back to it as news.
            lastRow_ = message.row;
            break;
        case SyncMessage::Kind::Pause: session.setPaused(message.paused); break;
        // Saves the keys as they stand at this point of the batch; those in later messages are not
        // in it.
        case SyncMessage::Kind::SaveTracks: save(session); break;
        }
    }
    if (keysChanged) session.playTracks(playedTracks());
    if (!link_.linked() || session.paused()) return;
    const int64_t row = SyncRowAt(session.timeNow(), timing_);
    if (row == lastRow_) return;
    lastRow_ = row;
    link_.sendRow(static_cast<uint32_t>(std::min<int64_t>(row, UINT32_MAX)));
}

void SyncPlay::save(PreviewSession& session) {
    const std::string& demoFile = session.demoFile();
    if (!IsDemoSourcePath(demoFile)) {
        // The plug-ins read data/controllers.txt, which holds the editor's keys as they are typed.
        session.playTracks(playedTracks());
        if (say_) say_("the sync editor's tracks are in data/controllers.txt");
        return;
    }
    std::ifstream in(demoFile, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has failed without reaching its end; stopping here keeps an empty
    // string from being taken for the source.
    if (!in.good() && !in.eof()) {
        if (say_) say_(demoFile + ": cannot be read; the sync editor's tracks are not saved");
        return;
    }
    std::vector<std::string> notes;
    const std::string saved = WriteTracksIntoSource(source, editorTracks(), notes);
    for (const std::string& note : notes)
        if (say_) say_(demoFile + ": " + note);
    if (saved == source) return;
    // A new file moved over the old one, so that the watch never reads it half written.
    const std::string temporary = demoFile + ".sync";
    {
        // The inner block closes this stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << saved;
        if (!out.flush()) {
            if (say_) say_(temporary + ": cannot be written; the sync editor's tracks are not saved");
            return;
        }
    }
    if (std::rename(temporary.c_str(), demoFile.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (say_) say_(demoFile + ": cannot be written; the sync editor's tracks are not saved");
        return;
    }
    if (say_) say_("the sync editor's tracks are saved in " + demoFile);
}
