// tagged_processes.h: finds every process a program started, the ones that left its family too.
// Wine runs a 32-bit Windows program as a process of its own whose parent is process 1, while
// the process a test started only waits for it; but every process inherits its environment, so a
// variable set for the program marks them all.
//
//     const std::string tag = NewProcessTag();
//     pid_t pid = SpawnProgram({...}, {{kProcessTagVariable, tag}}, "out.txt");
//     for (pid_t p : ProcessesTagged(tag)) kill(p, SIGKILL);
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

inline constexpr const char* kProcessTagVariable = "VANTOR_TEST_PROCESS_TAG";

// A tag no other program of this machine carries: this process's id and a count.
std::string NewProcessTag();
// Whether the living process `pid` carries `tag` in its environment.
bool ProcessHasTag(pid_t pid, const std::string& tag);
// Every living process that carries `tag` (not the ones that have ended and wait to be reaped).
std::vector<pid_t> ProcessesTagged(const std::string& tag);
// The parent of process `pid`, or -1 when it is gone.
pid_t ParentOf(pid_t pid);
// The file name of the program process `pid` runs, as its command line's first word names it
// ("vantor2-player.exe" of Wine's "Z:\work\vantor2-player.exe -w"); empty when it is gone.
std::string ProgramNameOf(pid_t pid);
