// sync_messages.h: what a sync editor sends the preview (sync_link.h), read from the byte stream
// in whatever pieces the socket hands over: the editor's greeting, then its messages.
//
//     SyncMessageReader reader;
//     std::string why;
//     if (!reader.read(piece, asked.size(), heard, why)) drop(why);  // "answered 'x', expected ..."
//
// The same bytes read into the same messages however they are cut. A message cut between two
// pieces waits for its rest, and the reader keeps only that rest's start (under 14 bytes): no
// length the editor sends makes it allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SyncMessage {
    enum class Kind { SetKey, DeleteKey, SetRow, Pause, SaveTracks };
    Kind kind = Kind::SetRow;
    uint32_t track = 0;  // SetKey, DeleteKey: an index into the names asked for
    uint32_t row = 0;    // SetKey, DeleteKey, SetRow
    float value = 0;     // SetKey
    uint8_t ease = 0;    // SetKey: 0 .. 3
    bool paused = false;  // Pause
    bool operator==(const SyncMessage&) const = default;
};

inline constexpr char kSyncEditorGreeting[] = "hello, demo!";

class SyncMessageReader {
public:
    // Takes the next bytes of the stream and appends each message they complete to `heard`;
    // `tracks` is how many names were asked for so far. False at the first thing that does not
    // read, with `why` saying what the editor did ("sent a message that does not read: expected
    // ..."); what came before it stays in `heard`, and the reader takes nothing more until reset.
    bool read(std::string_view bytes, size_t tracks, std::vector<SyncMessage>& heard, std::string& why);
    // Whether the whole greeting has come.
    bool greeted() const { return greeted_; }
    // The bytes of a message cut short, kept for the next piece.
    size_t waiting() const { return kept_.size(); }
    // For a new connection.
    void reset() { *this = SyncMessageReader(); }

private:
    bool refuse(std::string& why, std::string text);

    std::string kept_;  // the greeting so far, or the start of a message cut short
    bool greeted_ = false;
    bool refused_ = false;
};
