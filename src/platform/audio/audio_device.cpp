#include "platform/audio/audio_device.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <SDL.h>

namespace {

#ifdef __linux__
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA's library writes its failure to open the default device to
// standard error. The player runs silent then and says nothing, so the library's handler is
// replaced before SDL loads it (SDL opens the same, already loaded, library).
void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsaError);
    // The library stays loaded: the handler lives in it.
}
#else
void quietAlsa() {}
#endif

}  // namespace

bool AudioDevice::open(int rate, RenderFunction render, void* user) {
    close();
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    render_ = render;
    user_ = user;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms at 44100 Hz
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No change allowed: SDL converts to whatever the hardware takes.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = rate;
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::close() {
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    id_ = 0;
    rate_ = 0;
}

void AudioDevice::callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    device->render_(device->user_, reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}
