// audio_device.h: an SDL audio device that pulls stereo float frames from a render function on
// SDL's audio thread. Internal to the audio layer.
//
//     AudioDevice device;
//     device.open(44100, [](void* user, float* out, int frames) { ... }, user);  // false: no device
//     device.close();   // waits for the audio thread; the render function is not called after it
//
// The render function always sees float stereo at the rate asked for, whatever the hardware
// takes. The device plays as soon as it opens.
#pragma once

#include <cstdint>

class AudioDevice {
public:
    using RenderFunction = void (*)(void* user, float* stereo, int frames);

    AudioDevice() = default;
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open(int rate, RenderFunction render, void* user);
    void close();
    bool isOpen() const { return id_ != 0; }
    int rate() const { return rate_; }

private:
    static void callback(void* self, uint8_t* stream, int length);

    uint32_t id_ = 0;
    int rate_ = 0;
    RenderFunction render_ = nullptr;
    void* user_ = nullptr;
};
