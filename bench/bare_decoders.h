// bare_decoders.h: each format decoded straight through its library, with nothing of ours in
// between: the baseline the sound library's rendering is compared with.
//
//     double seconds = DecodeBare(BareFormat::Ogg, fileBytes, 44100);  // all of it, to float
#pragma once

#include <string>

enum class BareFormat { Module, Ogg, Mp3 };

// Decodes the whole file to float (a module: one pass at the given rate, stereo) and returns
// the seconds of audio it held. Throws std::runtime_error when the library cannot open it.
double DecodeBare(BareFormat format, const std::string& bytes, int moduleRate);
