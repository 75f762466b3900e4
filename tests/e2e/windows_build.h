// windows_build.h: what the Windows end-to-end tests need to know of the build they run. They are
// built once for each Windows build; WINDOWS_DETACHED is 1 for the x86 one, whose programs Wine
// runs in processes apart from the launcher a test starts (its WoW64 mode), so PlayerProcess is
// told their names, and the x86 suites carry their own names beside the x86-64 ones.
#pragma once

#include <string>

#if WINDOWS_DETACHED
#define WINDOWS_SUITE(name) name##X86
#else
#define WINDOWS_SUITE(name) name
#endif

// The name a Windows program is known by to PlayerProcess when Wine runs it detached, else none.
inline std::string detachedName(const std::string& program) { return WINDOWS_DETACHED ? program : std::string(); }
