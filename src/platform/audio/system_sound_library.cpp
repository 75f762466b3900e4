// The process's one real sound library.
#include "platform/audio/sdl_sound_library.h"

#include <cstdlib>

namespace {
SdlSoundLibrary* systemLibrary = nullptr;
}

SdlSoundLibrary& SystemSoundLibrary() {
    // Never destroyed: the device is closed by CloseSystemSoundLibrary, not by a static
    // destructor that could run while the audio thread still renders.
    if (!systemLibrary) {
        systemLibrary = new SdlSoundLibrary(SdlSoundLibrary::Output::Device);
        // A safety net for an exit() that skips the shell's own call: handlers registered
        // now run before the destructors of every static object made before now.
        std::atexit(CloseSystemSoundLibrary);
    }
    return *systemLibrary;
}

void CloseSystemSoundLibrary() {
    if (!systemLibrary) return;
    systemLibrary->closeDevice();
    systemLibrary->close();
}
