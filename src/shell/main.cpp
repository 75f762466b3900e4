// vantor2-player: plays data/demo.file from the working directory.
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
#include <exception>

#include "shell/main_program.h"
#include "shell/silent_sound_library.h"

int main(int argc, char** argv) {
    static SilentSoundLibrary sound;  // outlives a demo that is deliberately never deleted
    try {
        return MainProgram(argc, argv, sound);
    } catch (const std::exception& error) {
        return EndOnDemoError(error.what());
    }
}
