// windows_system_dlls.h: the DLLs a release may import without carrying them, because a clean
// 64-bit Windows 10 (and 11) has them in its system folders for 64-bit and 32-bit programs
// alike. Internal to the release check.
//
//     if (const char* why = WhyCleanWindowsHas("OPENGL32.dll")) ...   // "OpenGL 1.1 and WGL; ..."
//
// What is not on the list is taken as missing, though a machine may have it: the C++ and C
// runtimes of the compilers (msvcp140.dll, vcruntime140.dll, msvcr120.dll, libstdc++-6.dll),
// the DirectX SDK's extras (d3dx9_43.dll, d3dcompiler_43.dll, xinput1_3.dll) and Media
// Foundation (absent from the N editions) come only with redistributables that a party's
// machine need not have.
#pragma once

#include <string_view>

// Why a clean Windows 10 has this DLL (its name in any case), or null when it may not.
const char* WhyCleanWindowsHas(std::string_view dll);
