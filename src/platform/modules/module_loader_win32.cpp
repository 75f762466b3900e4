// The system loader on Windows: LoadLibrary and GetProcAddress.
#include <windows.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/modules/module_loader.h"
#include "platform/modules/module_system.h"
#include "platform/modules/system_message.h"

// The system's own words for an error code, without the line end it puts after them, and with
// its placeholders filled: the file is named where the message names "%1".
std::string module_system::SystemMessage(unsigned long code, std::string_view file) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length && text ? FillMessageInserts(std::string_view(text, length), file)
                                         : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

const std::string_view module_system::kOwnSuffix = ".dll";
const std::string_view module_system::kOtherSuffix = ".so";

// What is not there, is a folder, or is no DLL for this player is said as on every system,
// before the loader is asked.
std::string module_system::WhyNotLoadable(const std::string& path) {
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0) return std::strerror(errno);
    if (info.st_mode & _S_IFDIR) return "a directory, not a library";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::strerror(errno);
    uint8_t start[kHeaderBytes];
    const size_t length = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return WhyNotForThisPlayer(ReadBinaryHeader(std::span<const uint8_t>(start, length)));
}

void* module_system::Open(const std::string& path, std::string& reason) {
    reason = WhyNotLoadable(path);
    if (!reason.empty()) return nullptr;
    // The full path, so that the loader searches no folder of its own; the libraries the module
    // needs are looked for beside it first, as a run path does on Linux.
    std::string windowsPath = path;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    char full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(windowsPath.c_str(), sizeof full, full, nullptr);
    if (length > 0 && length < sizeof full) windowsPath.assign(full, length);
    // LoadLibrary appends ".dll" to a file name without an extension unless it ends in a dot;
    // the file is to load by the name it has, as on Linux.
    const size_t fileStart = windowsPath.find_last_of('\\') + 1;
    if (windowsPath.find('.', fileStart) == std::string::npos) windowsPath += '.';
    // No dialog box about a library that is missing or broken: the reason is reported instead.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExA(windowsPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = GetLastError();
    SetErrorMode(previousMode);
    if (!module) reason = SystemMessage(error, path);
    return module;
}

// GetProcAddress looks in the module's own export table only, never in a library it links.
void* ModuleSymbol(void* module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
