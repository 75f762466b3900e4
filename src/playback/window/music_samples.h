// music_samples.h: the mix of the demo that plays, for plug-ins, through the C function
// vantor2_music_samples that the executable exports (sdk/vantor2_music.h).
//
//     ShareMusicSamples(&sound);     // playDemo, while the demo plays on `sound`
//     ShareMusicSamples(nullptr);    // once it has ended: plug-ins read silence
//
// The function is defined beside this (music_samples.cpp) and linked into every program that
// plays a demo with playDemo; vantor_playback_window's link options put it in the executable's
// dynamic symbols on Linux, and it is a dllexport of the executable on Windows.
#pragma once

class SdlSoundLibrary;

void ShareMusicSamples(SdlSoundLibrary* library);
