// The process's one real sound library.
#include "sdl_sound_library.h"

namespace {
SdlSoundLibrary* systemLibrary = nullptr;
}

SoundLibrary& SystemSoundLibrary() {
    // Never destroyed: the device is closed by CloseSystemSoundLibrary, not by a static
    // destructor that could run while the audio thread still renders.
    if (!systemLibrary) systemLibrary = new SdlSoundLibrary(SdlSoundLibrary::Output::Device);
    return *systemLibrary;
}

void CloseSystemSoundLibrary() {
    if (!systemLibrary) return;
    systemLibrary->closeDevice();
    systemLibrary->close();
}
