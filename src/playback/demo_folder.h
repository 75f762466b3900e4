// demo_folder.h: which folder the player's demo is in, when it is started from another one (a
// shortcut, a command line): the working folder first, then the folder of its executable.
//
//     const DemoFolder where = FindDemoFolder("data/demo.file", {current, ExecutableFolder()});
//     if (!where.folder.empty()) std::filesystem::current_path(where.folder);
//     ... an error about the file as a whole then names where it was looked for:
//     "data/demo.file: No such file or directory" + LookedInNote(where.searched)
//
// Anything of the demo file's name in a folder counts as found there (a folder of that name
// still gives its own error), so a demo is never taken from farther away than the one the user
// meant; a link that leads nowhere does not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct DemoFolder {
    std::filesystem::path folder;                 // the first that holds the demo file; empty: none
    std::vector<std::filesystem::path> searched;  // each folder looked in, in order, once
};

// `candidates` in the order they are tried; empty ones and repeats are skipped.
DemoFolder FindDemoFolder(const std::string& demoFile, const std::vector<std::filesystem::path>& candidates);
// " (looked in A)", " (looked in A and B)", " (looked in A, B and C)"; "" for none.
std::string LookedInNote(const std::vector<std::filesystem::path>& searched);
