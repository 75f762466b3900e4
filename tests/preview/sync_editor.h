// sync_editor.h: a small sync editor for the tests, on the loopback interface only. It listens
// on an ephemeral port of 127.0.0.1, and the test drives it between the preview's frames: nothing
// in it waits, so the test's loop of frames decides when anything happens.
//
//     SyncEditor editor;                       // listening on 127.0.0.1:editor.port()
//     ... frames, until editor.accept() ...
//     editor.send(SyncEditor::greeting());
//     editor.send(SyncEditor::setKey(0, 16, 0.5f, 0));
//     std::string heard = editor.take();      // what the preview sent since
#pragma once

#include <cstdint>
#include <string>

class SyncEditor {
public:
    explicit SyncEditor(uint16_t port = 0);  // 0: any free port
    ~SyncEditor();
    SyncEditor(const SyncEditor&) = delete;
    SyncEditor& operator=(const SyncEditor&) = delete;

    uint16_t port() const { return port_; }
    // Takes a waiting connection; true once there is one.
    bool accept();
    bool connected() const { return client_ >= 0; }
    void send(const std::string& bytes);
    // Reads what arrived; false once the preview has closed the connection.
    bool read();
    // What arrived since the last take.
    std::string take();
    // The same once `size` bytes are in (or the connection ended), without waiting on anything
    // else: what the preview sent before returning from a frame is on its way.
    std::string take(size_t size);
    const std::string& heard() const { return in_; }
    void hangUp();  // closes the connection, keeps listening

    static std::string greeting() { return "hello, demo!"; }
    static std::string setKey(uint32_t track, uint32_t row, float value, uint8_t kind);
    static std::string deleteKey(uint32_t track, uint32_t row);
    static std::string setRow(uint32_t row);
    static std::string pause(bool paused);
    static std::string saveTracks() { return std::string(1, '\5'); }
    static std::string getTrack(const std::string& name);  // what the preview sends for a track
    static std::string big32(uint32_t value);

private:
    int listener_ = -1, client_ = -1;
    uint16_t port_ = 0;
    std::string in_;
};
