// sync_link.h: the preview's connection to a sync editor, the row-based track editor that demo
// makers sync in. The preview is the client: it connects, greets the editor, asks for each track
// by name, and then hears of every key typed, every move of the editor's cursor and its pauses.
//
//     SyncLink link({.host = "127.0.0.1", .port = 1338});
//     std::vector<SyncMessage> heard;
//     link.poll({"glow", "camera.x"}, heard);   // between frames; never waits
//     link.sendRow(42);                         // the row the demo plays, while it plays
//
// The socket never blocks: poll connects, sends what waits and takes what arrived (at most
// kSyncMostBytesAPoll of it, so that an editor sending without end still lets frames through). An editor that
// is not there, or goes away, is tried again `retryMs` later on `now`'s tick. A message the link
// cannot read ends the connection with one line through `say`; the next try starts afresh.
//
// The editor's messages, after the greeting: a command byte, then big-endian fields.
//     0 SET_KEY     u32 track, u32 row, u32 float bits, u8 kind (0 step, 1 linear, 2 smooth, 3 ramp)
//     1 DELETE_KEY  u32 track, u32 row
//     3 SET_ROW     u32 row
//     4 PAUSE       u8 flag
//     5 SAVE_TRACKS
// The preview sends GET_TRACK (2, u32 name length, the name) and SET_ROW; a track is its index in
// the order the names were asked for on this connection.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/time/tick.h"
#include "programs/preview/sync_messages.h"

inline constexpr size_t kSyncMostBytesAPoll = 1 << 18;

struct SyncLinkDesc {
    std::string host = "127.0.0.1";
    uint16_t port = 1338;
    uint32_t retryMs = 1000;
    MillisecondTick now = {};  // the system's tick unless given
    std::function<void(const std::string&)> say = {};  // lines for the author's standard error
};

class SyncLink {
public:
    explicit SyncLink(SyncLinkDesc desc);
    ~SyncLink();
    SyncLink(const SyncLink&) = delete;
    SyncLink& operator=(const SyncLink&) = delete;

    // Connects when a try is due, asks for each of `tracks` not yet asked for on this connection,
    // and appends what the editor said since to `heard`.
    void poll(const std::vector<std::string>& tracks, std::vector<SyncMessage>& heard);
    // SET_ROW to the editor; nothing when not greeted.
    void sendRow(uint32_t row);

    bool linked() const { return state_ == State::Linked; }
    // The names asked for on this connection, by index.
    const std::vector<std::string>& asked() const { return asked_; }
    std::string address() const;
    // Messages read since the link was made, over every connection.
    uint64_t messagesHeard() const { return messagesHeard_; }
    // Connections greeted since the link was made.
    uint64_t connections() const { return connections_; }

private:
    enum class State { Idle, Connecting, Greeting, Linked };
    void tryConnect();
    void drop(const std::string& line);  // closes; `line` said when not empty
    bool flush();
    bool receive(std::vector<SyncMessage>& heard);

    SyncLinkDesc desc_;
    State state_ = State::Idle;
    int fd_ = -1;
    bool tried_ = false;
    uint32_t lastTry_ = 0;
    sockaddr_storage socketAddress_{};  // where the host was found
    socklen_t socketAddressSize_ = 0;    // 0: not looked up yet
    int family_ = 0;
    SyncMessageReader reader_;
    std::string out_;
    std::vector<std::string> asked_;
    uint64_t messagesHeard_ = 0;
    uint64_t connections_ = 0;
};

// "[HOST:]PORT" as --sync takes it; false with `problem` set when it is not one.
bool ParseSyncAddress(const std::string& text, std::string& host, uint16_t& port, std::string& problem);
