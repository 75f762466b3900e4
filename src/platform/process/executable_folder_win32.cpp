#include "platform/process/executable_folder.h"

#include <windows.h>

#include <vector>

std::filesystem::path ExecutableFolder() {
    // Wide characters, so a folder whose name the system's code page cannot spell is still found.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) return std::filesystem::path(name.data(), name.data() + length).parent_path();
        name.resize(name.size() * 2);  // cut short: the name is longer than the buffer
    }
}
