/*
 * Plays the editor's end of a connection over loopback TCP: it listens, holds one client at a
 * time, sends it bytes and collects what comes back. Both sockets are non-blocking, so accept() is
 * called again until it returns true, and send() throws before that. Received bytes gather in in_
 * until a take() hands them over or hangUp() drops them. The message builders touch no socket;
 * their result is passed to send().
 */
#include "tests/preview/sync_editor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <stdexcept>
#include <utility>

SyncEditor::SyncEditor(uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
        throw std::runtime_error(std::string("the test editor cannot listen: ") + std::strerror(errno));
    // With port 0 the system picks a free port at bind, so the real one is read back here.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

SyncEditor::~SyncEditor() {
    hangUp();
    ::close(listener_);
}

bool SyncEditor::accept() {
    if (client_ < 0) {
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Each message goes out as it is sent, as an editor sends a key as it is typed.
        const int one = 1;
        if (client_ >= 0) ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return client_ >= 0;
}

// A partial write also throws, since the rest of the message would be lost. MSG_NOSIGNAL turns a
// closed peer into an error instead of SIGPIPE.
void SyncEditor::send(const std::string& bytes) {
    if (client_ < 0 || ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("the test editor cannot send");
}

// Drains the socket until it would block. False means no client, an end of stream or an error;
// bytes that came before it stay in in_.
bool SyncEditor::read() {
    if (client_ < 0) return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
        if (got > 0) {
            in_.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else if (!(got < 0 && errno == EINTR)) {
            return false;
        }
    }
}

std::string SyncEditor::take() {
    read();
    return std::exchange(in_, {});
}

// Returns everything gathered, which may exceed size, or fall short after 30 seconds or a lost
// connection.
std::string SyncEditor::take(size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (read() && in_.size() < size && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::exchange(in_, {});
}

void SyncEditor::hangUp() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    in_.clear();
}

// Highest byte first: 300 gives 00 00 01 2c.
std::string SyncEditor::big32(uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
    return out;
}

std::string SyncEditor::setKey(uint32_t track, uint32_t row, float value, uint8_t kind) {
    uint32_t bits;
    // The float travels as its bit pattern, so 1.0 is sent as 3f 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    return std::string(1, '\0') + big32(track) + big32(row) + big32(bits) + std::string(1, static_cast<char>(kind));
}

std::string SyncEditor::deleteKey(uint32_t track, uint32_t row) { return std::string(1, '\1') + big32(track) + big32(row); }
std::string SyncEditor::setRow(uint32_t row) { return std::string(1, '\3') + big32(row); }
std::string SyncEditor::pause(bool paused) { return std::string(1, '\4') + std::string(1, paused ? '\1' : '\0'); }
std::string SyncEditor::getTrack(const std::string& name) { return std::string(1, '\2') + big32(static_cast<uint32_t>(name.size())) + name; }
