// audio_test_support.h: media and measurements for the sound library's tests.
//
//     TempWorkDir dir;
//     copyClip("clip_22050_1.ogg", "music/clip.ogg");
//     writeTune("tune.xm", ModuleFormat::Xm, 2.0);
//     std::vector<float> mix = renderMs(lib, 4000);      // stereo frames at the mix rate
//     SoundSpan span = findSound(mix);                   // first and last frame above a threshold
//
// The clips (built by CMake) last 3 s: 2 s of silence, then 1 s of a 440 Hz tone at half scale.
#pragma once

#include <string>
#include <vector>

#include "lib/module_writer/module_writer.h"
#include "platform/audio/sdl_sound_library.h"

constexpr double kClipToneStartMs = 2000;
constexpr double kClipEndMs = 3000;
constexpr double kClipToneHz = 440;

// Copies a built clip (clip_<rate>_<channels>.<ogg|mp3>) to a path relative to the working
// directory, creating its folders.
void copyClip(const std::string& clip, const std::string& asPath);
std::string readClip(const std::string& clip);

// Writes the generated tune of about `seconds` and returns the length of one pass in seconds.
double writeTune(const std::string& path, ModuleFormat format, double seconds);

// The next ms milliseconds of the mix, rendered in uneven blocks as a device would ask for them.
std::vector<float> renderMs(SdlSoundLibrary& lib, double ms);

// Frames whose left sample's magnitude exceeds the threshold: the first and the last, -1 if none.
struct SoundSpan {
    long first = -1;
    long last = -1;
};
SoundSpan findSound(const std::vector<float>& stereo, float threshold = 0.1f);
double frameMs(long frame, int rate);

bool allZero(const std::vector<float>& stereo);
double peak(const std::vector<float>& stereo);
// Root mean square of a stretch of frames [first, first + count) of the left channel.
double rms(const std::vector<float>& stereo, long first, long count);
// Root mean square of the difference of two stretches of the left channel, each count frames.
double rmsDifference(const std::vector<float>& a, long firstA, const std::vector<float>& b, long firstB, long count);
// The frequency of the left channel over a stretch, by counting upward zero crossings.
double frequencyHz(const std::vector<float>& stereo, long first, long count, int rate);
