// demo_file_check.h: plays one demo file from memory the way the player does, and checks what
// must hold whatever the file holds.
//
//     std::string broken = CheckDemoFile(bytes, size);   // "" when every check held
//
// The demo is read with LoadHeader and LoadFromFile (no renderer, the recording sound library,
// and a module opener that loads nothing, so no file a fuzzed demo names is ever loaded). A file
// that reads without error is then prepared and played for a few frames over a replaced clock.
// The checks: an error, from reading or from preparing, is one DemoFileError whose text is one
// line naming the file; the music player never hands the sound library a closed or empty handle; the model keeps its shape
// (at least one scene, at least one layer per scene, the spare records of every list).
// Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckDemoFile(const uint8_t* data, size_t size);
