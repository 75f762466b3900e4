/*
 * Answers from a fixed table whether Windows itself supplies a DLL that a program imports. The
 * name is brought to lower case, tried against the API set prefix and then compared with the rows
 * in turn; a match gives its reason, no match gives null. Nothing on the running machine is looked
 * at, so the answer does not depend on where the check runs.
 */
#include "programs/release/check/windows_system_dlls.h"

#include <string>

namespace {
// Both strings are literals, so the pointer WhyCleanWindowsHas hands out stays valid for the whole
// run and is not the caller's to free.
struct SystemDll {
    const char* name;  // in lower case
    const char* why;
};

// A new row must be spelled in lower case, since the name looked up has been lowered: a row
// "User32.dll" would never match. The order of the rows does not matter while no name appears
// twice.
constexpr SystemDll kSystemDlls[] = {
    {"kernel32.dll", "the core of the system interface: files, memory, processes, modules"},
    {"kernelbase.dll", "what kernel32.dll forwards to"},
    {"ntdll.dll", "under every other system DLL"},
    {"user32.dll", "windows, messages, the keyboard and message boxes"},
    {"gdi32.dll", "device contexts, pixel formats and fonts"},
    {"opengl32.dll", "OpenGL 1.1 and WGL; the display driver adds the rest"},
    {"glu32.dll", "the GLU helpers (gluPerspective) that come with opengl32.dll"},
    {"winmm.dll", "the multimedia timer (timeGetTime, timeBeginPeriod) and waveOut"},
    {"msvcrt.dll", "the system's own C runtime, which MinGW-w64 programs use"},
    {"ucrtbase.dll", "the Universal C runtime, part of Windows since Windows 10"},
    {"advapi32.dll", "the registry and security calls"},
    {"shell32.dll", "the shell: folders and file associations"},
    {"shlwapi.dll", "the shell's path and string helpers"},
    {"ole32.dll", "COM, which the audio and input services use"},
    {"oleaut32.dll", "COM's automation types (VARIANT, BSTR)"},
    {"imm32.dll", "input methods, for text entry"},
    {"version.dll", "file version information"},
    {"setupapi.dll", "device enumeration (game controllers)"},
    {"cfgmgr32.dll", "the configuration manager (devices)"},
    {"hid.dll", "human interface devices (game controllers)"},
    {"dinput8.dll", "DirectInput 8"},
    {"dsound.dll", "DirectSound"},
    {"xinput1_4.dll", "XInput, in Windows since Windows 8 (unlike xinput1_3.dll)"},
    {"xinput9_1_0.dll", "the XInput 9.1.0 compatibility DLL"},
    {"d3d9.dll", "Direct3D 9"},
    {"d3d11.dll", "Direct3D 11"},
    {"dxgi.dll", "DirectX graphics infrastructure"},
    {"dwmapi.dll", "the desktop window manager"},
    {"uxtheme.dll", "visual styles"},
    {"comctl32.dll", "the common controls"},
    {"comdlg32.dll", "the common dialog boxes"},
    {"ws2_32.dll", "sockets"},
    {"bcrypt.dll", "cryptographic primitives and random numbers"},
    {"crypt32.dll", "certificates"},
    {"psapi.dll", "process status (module lists)"},
    {"dbghelp.dll", "symbol and stack helpers for crash reports"},
    {"rpcrt4.dll", "remote procedure calls, under COM"},
    {"secur32.dll", "security providers"},
    {"userenv.dll", "user profile folders"},
    {"powrprof.dll", "power settings (keeping the display awake)"},
    {"avrt.dll", "multimedia thread priorities for audio"},
};

// Changes only the 26 ASCII letters, so the result does not hang on the C locale, and bytes above
// 0x7F pass through untouched.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
}  // namespace

const char* WhyCleanWindowsHas(std::string_view dll) {
    const std::string name = lowerCase(dll);
    // API sets are names the system's loader maps to its own DLLs; the "ext-ms-" extension
    // sets are optional, so not among them.
    if (name.rfind("api-ms-win-", 0) == 0) return "an API set, which the system maps to its own DLLs";
    // The whole name must match, extension included: "KERNEL32.DLL" finds its row, while
    // "kernel32" and an empty name end in null.
    for (const SystemDll& known : kSystemDlls)
        if (name == known.name) return known.why;
    return nullptr;
}
