/*
 * Drives a non-blocking TCP client from repeated calls to poll, which moves it from Idle through
 * Connecting and Greeting to Linked. Outgoing bytes gather in out_ and leave through flush;
 * incoming ones pass through receive to the message reader. Any failure on an open connection ends
 * in drop, which returns the link to Idle for a later try.
 */
#include "programs/preview/sync_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {
constexpr char kClientGreeting[] = "hello, synctracker!";
constexpr uint8_t kGetTrack = 2, kSetRow = 3;

// Most significant byte first: 258 goes out as 00 00 01 02.
void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}
}  // namespace

SyncLink::SyncLink(SyncLinkDesc desc) : desc_(std::move(desc)) {}

SyncLink::~SyncLink() {
    if (fd_ >= 0) ::close(fd_);
}

std::string SyncLink::address() const { return desc_.host + ":" + std::to_string(desc_.port); }

// Clears all that belonged to one connection: a half-read message, unsent bytes and the asked
// names, since track numbers start again from 0 on the next one. The address found and lastTry_
// stay, so the next try needs no new lookup and still waits its turn.
void SyncLink::drop(const std::string& line) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Idle;
    reader_.reset();
    out_.clear();
    asked_.clear();
    if (!line.empty() && desc_.say) desc_.say(line);
}

void SyncLink::tryConnect() {
    // Noted before anything can fail, so that a failed try also waits retryMs before the next.
    tried_ = true;
    lastTry_ = desc_.now();
    // The name is looked up once it is found: a lookup may wait on the network, a frame must not.
    if (socketAddressSize_ == 0) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // A failed lookup leaves socketAddressSize_ at 0, and the next try looks the name up
        // again.
        if (::getaddrinfo(desc_.host.c_str(), std::to_string(desc_.port).c_str(), &hints, &found) != 0 || !found) return;
        if (found->ai_addrlen > sizeof socketAddress_) {
            ::freeaddrinfo(found);
            return;
        }
        std::memcpy(&socketAddress_, found->ai_addr, found->ai_addrlen);
        socketAddressSize_ = found->ai_addrlen;
        family_ = found->ai_family;
        ::freeaddrinfo(found);
    }
    fd_ = ::socket(family_, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // a key is a few bytes: no waiting for more
    const int result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&socketAddress_), socketAddressSize_);
    // EINPROGRESS is the usual answer on a non-blocking socket; poll learns later how the connect
    // ended.
    if (result != 0 && errno != EINPROGRESS) {
        drop("");
        return;
    }
    state_ = State::Connecting;
}

// True means the connection still stands, not that everything was sent: what the socket would not
// take stays in out_ for the next call. After false, drop has already run and fd_ is closed.
bool SyncLink::flush() {
    while (!out_.empty()) {
        const ssize_t sent = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
            drop("the sync editor at " + address() + " went away; trying again every second");
            return false;
        }
        out_.erase(0, static_cast<size_t>(sent));
    }
    return true;
}

bool SyncLink::receive(std::vector<SyncMessage>& heard) {
    char buffer[4096];
    // The limit is tested before each piece, so one call can take up to 4095 bytes more than it.
    for (size_t taken = 0; taken < kSyncMostBytesAPoll;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            taken += static_cast<size_t>(got);
            const size_t before = heard.size();
            std::string why;
            const bool read = reader_.read(std::string_view(buffer, static_cast<size_t>(got)), asked_.size(), heard, why);
            // Counted before a refusal is handled, because messages read ahead of the bad one stay
            // in heard.
            messagesHeard_ += heard.size() - before;
            if (!read) {
                drop("the sync editor at " + address() + " " + why + "; the link ends, and is tried again in a second");
                return false;
            }
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got < 0 && errno == EINTR) continue;
        // Reached on a receive error and also when got is 0, which means the editor closed its
        // end.
        drop("the sync editor at " + address() + " went away; trying again every second");
        return false;
    }
    return true;
}

void SyncLink::poll(const std::vector<std::string>& tracks, std::vector<SyncMessage>& heard) {
    if (state_ == State::Idle) {
        // The first poll is never held back. After a try at tick 5000 with retryMs 1000, polls up
        // to 5999 return here and the one at 6000 tries again.
        if (tried_ && desc_.now() - lastTry_ < desc_.retryMs) return;
        tryConnect();
        if (state_ == State::Idle) return;
    }
    if (state_ == State::Connecting) {
        pollfd ready{fd_, POLLOUT, 0};
        // A timeout of 0 only looks. The socket turns ready when the connect has succeeded or
        // failed, and SO_ERROR tells which.
        if (::poll(&ready, 1, 0) <= 0) return;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            drop("");  // no editor there yet
            return;
        }
        out_ = kClientGreeting;
        state_ = State::Greeting;
    }
    if (!flush() || !receive(heard)) return;
    if (state_ == State::Greeting) {
        if (!reader_.greeted()) return;
        state_ = State::Linked;
        ++connections_;
        if (desc_.say) desc_.say("linked to the sync editor at " + address());
    }
    // Names are matched by position, not by text: with two asked, sending starts at tracks[2]. The
    // caller must therefore keep the order and add new names at the end while a connection lasts.
    // "fog" goes out as 02, 00 00 00 03, then its three letters.
    for (size_t i = asked_.size(); i < tracks.size(); ++i) {
        out_ += static_cast<char>(kGetTrack);
        putBig32(out_, static_cast<uint32_t>(tracks[i].size()));
        out_ += tracks[i];
        asked_.push_back(tracks[i]);
    }
    flush();
}

void SyncLink::sendRow(uint32_t row) {
    if (state_ != State::Linked) return;
    out_ += static_cast<char>(kSetRow);
    putBig32(out_, row);
    flush();
}

// A bare port leaves host as the caller set it, so a default can stand. The last colon splits the
// text and brackets are stripped, so "[::1]:1338" gives host "::1" and port 1338. port is written
// only on success.
bool ParseSyncAddress(const std::string& text, std::string& host, uint16_t& port, std::string& problem) {
    const size_t colon = text.rfind(':');
    const std::string portText = colon == std::string::npos ? text : text.substr(colon + 1);
    if (colon != std::string::npos) host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    const long value = std::strtol(portText.c_str(), &end, 10);
    if (portText.empty() || *end || value < 1 || value > 65535 || host.empty()) {
        problem = "--sync takes [HOST:]PORT (a port from 1 to 65535), not '" + text + "'";
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}
