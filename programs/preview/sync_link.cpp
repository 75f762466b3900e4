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
constexpr char kServerGreeting[] = "hello, demo!";
constexpr size_t kServerGreetingSize = sizeof kServerGreeting - 1;
constexpr uint8_t kGetTrack = 2, kSetRow = 3;

uint32_t big32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// Bytes the editor sent where something else was expected, shown so that a stray text reads.
std::string shown(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes.substr(0, 24)) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    return text;
}
}  // namespace

SyncLink::SyncLink(SyncLinkDesc desc) : desc_(std::move(desc)) {}

SyncLink::~SyncLink() {
    if (fd_ >= 0) ::close(fd_);
}

std::string SyncLink::address() const { return desc_.host + ":" + std::to_string(desc_.port); }

void SyncLink::drop(const std::string& line) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Idle;
    in_.clear();
    out_.clear();
    asked_.clear();
    if (!line.empty() && desc_.say) desc_.say(line);
}

void SyncLink::tryConnect() {
    tried_ = true;
    lastTry_ = desc_.now();
    // The name is looked up once it is found: a lookup may wait on the network, a frame must not.
    if (socketAddressSize_ == 0) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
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
    if (result != 0 && errno != EINPROGRESS) {
        drop("");
        return;
    }
    state_ = State::Connecting;
}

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

bool SyncLink::receive() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            in_.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got < 0 && errno == EINTR) continue;
        drop("the sync editor at " + address() + " went away; trying again every second");
        return false;
    }
}

bool SyncLink::parse(std::vector<SyncMessage>& heard) {
    size_t at = 0;
    auto malformed = [&](const std::string& expected) {
        drop("the sync editor at " + address() + " sent a message that does not read: expected " + expected +
             "; the link ends, and is tried again in a second");
        return false;
    };
    while (at < in_.size()) {
        const char* m = in_.data() + at;
        const size_t left = in_.size() - at;
        SyncMessage message;
        size_t size = 0;
        switch (static_cast<unsigned char>(m[0])) {
        case 0:
            size = 14;
            if (left < size) break;
            message.kind = SyncMessage::Kind::SetKey;
            message.track = big32(m + 1);
            message.row = big32(m + 5);
            {
                const uint32_t bits = big32(m + 9);
                std::memcpy(&message.value, &bits, sizeof message.value);
            }
            message.ease = static_cast<uint8_t>(m[13]);
            if (message.ease > 3) return malformed("a key kind from 0 to 3, found " + std::to_string(message.ease));
            if (!std::isfinite(message.value)) return malformed("a finite value at row " + std::to_string(message.row));
            break;
        case 1:
            size = 9;
            if (left < size) break;
            message.kind = SyncMessage::Kind::DeleteKey;
            message.track = big32(m + 1);
            message.row = big32(m + 5);
            break;
        case 3:
            size = 5;
            if (left < size) break;
            message.kind = SyncMessage::Kind::SetRow;
            message.row = big32(m + 1);
            break;
        case 4:
            size = 2;
            if (left < size) break;
            message.kind = SyncMessage::Kind::Pause;
            message.paused = m[1] != 0;
            break;
        case 5:
            size = 1;
            message.kind = SyncMessage::Kind::SaveTracks;
            break;
        default:
            return malformed("a command from 0 to 5 other than 2, found " + std::to_string(static_cast<unsigned char>(m[0])));
        }
        if (left < size) break;  // the rest comes with a later poll
        if ((message.kind == SyncMessage::Kind::SetKey || message.kind == SyncMessage::Kind::DeleteKey) &&
            message.track >= asked_.size())
            return malformed("a track below " + std::to_string(asked_.size()) + ", found " + std::to_string(message.track));
        heard.push_back(message);
        ++messagesHeard_;
        at += size;
    }
    in_.erase(0, at);
    return true;
}

void SyncLink::poll(const std::vector<std::string>& tracks, std::vector<SyncMessage>& heard) {
    if (state_ == State::Idle) {
        if (tried_ && desc_.now() - lastTry_ < desc_.retryMs) return;
        tryConnect();
        if (state_ == State::Idle) return;
    }
    if (state_ == State::Connecting) {
        pollfd ready{fd_, POLLOUT, 0};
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
    if (!flush() || !receive()) return;
    if (state_ == State::Greeting) {
        const size_t have = std::min(in_.size(), kServerGreetingSize);
        if (in_.compare(0, have, kServerGreeting, have) != 0) {
            drop("the sync editor at " + address() + " answered '" + shown(in_) + "', expected '" + kServerGreeting +
                 "'; the link ends, and is tried again in a second");
            return;
        }
        if (in_.size() < kServerGreetingSize) return;
        in_.erase(0, kServerGreetingSize);
        state_ = State::Linked;
        ++connections_;
        if (desc_.say) desc_.say("linked to the sync editor at " + address());
    }
    for (size_t i = asked_.size(); i < tracks.size(); ++i) {
        out_ += static_cast<char>(kGetTrack);
        putBig32(out_, static_cast<uint32_t>(tracks[i].size()));
        out_ += tracks[i];
        asked_.push_back(tracks[i]);
    }
    if (!flush()) return;
    parse(heard);
}

void SyncLink::sendRow(uint32_t row) {
    if (state_ != State::Linked) return;
    out_ += static_cast<char>(kSetRow);
    putBig32(out_, row);
    flush();
}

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
