// temp_dir.h: a fresh working directory for one test, removed afterwards.
//
//     TempWorkDir dir;                                  // chdir into a new directory
//     writeFile("data/demo.file", "...");               // paths relative to it
//     installTestPlugin("recorder.so", "cube.dll");     // a built test plug-in under a demo's name
#pragma once

#include <string>
#include <string_view>

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Writes the file, creating its folders.
void writeFile(const std::string& path, std::string_view content);
std::string readFile(const std::string& path);
// Copies a plug-in built for the tests (recorder.so, execute_only.so, scribbler.so, waiter.so, mover.so, box.so,
// time_colour.so, still_life.so, counter.so, no_exports.so, uses_helper.so, undefined_symbol.so, not_a_module.so) to the given path relative to the
// working directory.
void installTestPlugin(const std::string& builtName, const std::string& asPath);
// The path of a plug-in built for the tests, where the build left it. The folder is known to this
// one file alone, so that no other test file's compilation depends on where the build lives.
std::string builtTestPlugin(const std::string& builtName);
