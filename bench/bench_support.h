// bench_support.h: what the benchmarks share: a scratch working directory, a sound library that
// plays nothing, the no-op plug-ins, and a writer of whole files. Demo files are made with the
// tests' demo builder (tests/support/fixtures/demo_text.h).
//
//     BenchWorkDir dir;                              // main(): chdir into a fresh directory
//     auto names = InstallNoopPlugins(8);            // "plugins\\fx_0.dll" ... as a demo names them
//     DemoText{.scenes = {...}}.write();             // data/demo.file
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_library.h"

namespace benchmark {
class State;
}

// For benchmarks that draw in a window: false, with the benchmark marked skipped and why, when
// there is no X display.
bool HasDisplayOrSkip(benchmark::State& state);

// A fresh directory under $TMPDIR (or /tmp) that the process works in, removed with everything
// in it when the object goes.
class BenchWorkDir {
public:
    BenchWorkDir();
    ~BenchWorkDir();
    BenchWorkDir(const BenchWorkDir&) = delete;
    BenchWorkDir& operator=(const BenchWorkDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Accepts every call and opens nothing, so the demo plays without music.
class NullSoundLibrary : public SoundLibrary {
public:
    bool setOutput(int) override { return true; }
    bool setMixer(int) override { return true; }
    bool init(int, int, unsigned) override { return true; }
    void close() override {}
    SoundStream streamOpen(const char*, unsigned, int, int) override { return 0; }
    bool streamSetSyncCallback(SoundStream, SoundSyncCallback, void*) override { return false; }
    int streamPlay(int, SoundStream) override { return -1; }
    bool streamSetTime(SoundStream, int) override { return false; }
    double streamLength(SoundStream) override { return 0; }
    bool setPaused(int, bool) override { return false; }
    SoundSong songLoad(const char*) override { return 0; }
    bool songPlay(SoundSong) override { return false; }
    bool songStop(SoundSong) override { return false; }
    bool songFree(SoundSong) override { return false; }
    bool songSetPosition(SoundSong, double) override { return false; }
    int channelOf(uint32_t) override { return -1; }
};

// Copies the built no-op plug-in to plugins/fx_<i>.so, once per copy (separate files, so each is
// a module of its own), and returns the names a demo file written on Windows would use for them.
std::vector<std::string> InstallNoopPlugins(int count);

void WriteWholeFile(const std::string& path, std::string_view content);
