// release_check.h: whether a release plays where it is meant to, before it goes out.
//
//     return runReleaseCheck({"build/releases/demo-win64.zip"});   // or {PATH, "--json"}
//
// PATH is a release: a zip, a tar.gz, or a folder. It holds one top folder (or is one) with the
// player at its top (vantor2-player.exe on Windows, vantor2-player on Linux) beside data/ and
// the plug-ins. An archive is unpacked into a private temporary folder, removed afterwards;
// entries with absolute paths or ".." are refused, and nothing of the release is ever run.
// Errors are what keeps the release from playing on a clean machine: the player and a plug-in
// built for different machines or systems (each file named), a DLL a clean Windows 10 lacks, a
// console player on Windows, a file the demo names that is missing, a problem the inspector
// calls an error. Warnings: a name whose case differs from its file's, a demo that does not end
// by itself, the inspector's warnings.
// Prints a report on standard output (text like the inspector's, or JSON with --json) and
// returns 0 when there is no problem, 1 for warnings only, 2 for errors, 3 for a wrong command
// line or a PATH that is no release.
#pragma once

#include <string>
#include <vector>

// The arguments after "check": PATH [--json].
int runReleaseCheck(const std::vector<std::string>& args);
