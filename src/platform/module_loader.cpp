#include "platform/module_loader.h"

#include <algorithm>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {
ModuleOpener g_opener = nullptr;
void* g_openerUser = nullptr;

// Whether the file is a library of this machine's class whose file holds every segment its
// program headers describe. dlopen maps segments as the headers say, and a library cut short
// (an interrupted copy) has segments reaching past the end of its file: the first touch of the
// missing part ends the process with SIGBUS inside dlopen. Such a file is not handed to dlopen;
// neither is anything else dlopen would refuse anyway (no file, no ELF, another class).
bool holdsItsSegments(const std::string& path) {
    constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info;
    if (file.fd < 0 || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    auto readAt = [&](void* to, uint64_t length, uint64_t offset) {
        return offset <= size && length <= size - offset &&
               pread(file.fd, to, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    };

    ElfW(Ehdr) header;
    if (!readAt(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != kNativeClass || header.e_phentsize != sizeof(ElfW(Phdr)))
        return false;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff)) return false;
    for (const ElfW(Phdr)& segment : segments)
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) return false;
    return true;
}

void* openPath(const std::string& path) {
    if (g_opener) return g_opener(path.c_str(), g_openerUser);
    if (!holdsItsSegments(path)) return nullptr;
    // Local binding: every plug-in exports the same six names, and none may capture another's.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool endsWithDll(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l';
}
}  // namespace

std::string ModuleLoadPath(std::string_view writtenName) {
    std::string path(writtenName);
    std::replace(path.begin(), path.end(), '\\', '/');
    // dlopen searches the system's paths for a name without a slash; "./" keeps it relative.
    if (path.find('/') == std::string::npos) path.insert(0, "./");
    return path;
}

std::string ModuleRetryPath(std::string_view writtenName) {
    std::string path = ModuleLoadPath(writtenName);
    if (endsWithDll(path)) return path.replace(path.size() - 4, 4, ".so");
    const size_t fileStart = path.rfind('/') + 1;
    if (path.find('.', fileStart) == std::string::npos && fileStart < path.size()) return path + ".so";
    return {};
}

void* OpenModule(std::string_view writtenName) {
    if (writtenName.empty()) return nullptr;
    void* module = openPath(ModuleLoadPath(writtenName));
    if (!module) {
        std::string retry = ModuleRetryPath(writtenName);
        if (!retry.empty()) module = openPath(retry);
    }
    return module;
}

void SetModuleOpener(ModuleOpener opener, void* user) {
    g_opener = opener;
    g_openerUser = user;
}

// dlsym on a module also searches the libraries it depends on: a plug-in that defines ExecuteDLL
// alone but links a helper library exporting setTimeDLL would have the helper's function called
// as its own (once for every plug-in sharing the helper). An export counts only when it lies in
// the module's own object. Objects are told apart by their link maps, not their file names: a
// library opened earlier under another path (a link) keeps the name it was first loaded by.
void* ModuleSymbol(void* module, const char* name) {
    if (!module) return nullptr;
    void* symbol = dlsym(module, name);
    if (!symbol) return nullptr;
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info;
    if (dlinfo(module, RTLD_DI_LINKMAP, &own) != 0 ||
        dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return holder == own ? symbol : nullptr;
}
