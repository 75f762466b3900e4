// find_file.h: finds a file that a demo names as Windows would.
//
//     FoundFile file = FindFile("plugins\\UP.DLL");   // plugins/up.dll on disk
//     // file.found, file.path "plugins/up.dll", file.caseDiffers: it plays only where case is ignored
//
// A backslash is a separator; the path found always has slashes. The written path is taken
// when it exists (one look-up, no folder read). Otherwise, on Linux, each part of the path is
// matched against its folder's names ignoring the case of A-Z: the written spelling first, then
// the others in byte order, the first that leads to a file winning (every part but the last a
// folder, the last not one). On Windows the system ignores case itself, so a file is found
// exactly or not at all. The rules are the SDK's (sdk/vantor2_files.h), which plug-ins use for
// the files their lines name; this is their form for the player and its tools.
#pragma once

#include <string>
#include <string_view>

struct FoundFile {
    std::string path;          // the file to open, relative to the folder searched; not found:
                               // the written path with slashes, which the system's errors name
    bool found = false;
    bool caseDiffers = false;  // found only by ignoring case: plays only where names ignore case
};

// Looks for `written` in `folder` (empty: the working folder; an absolute path ignores it).
FoundFile FindFile(std::string_view written, std::string_view folder = {});
