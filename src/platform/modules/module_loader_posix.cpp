// The system loader on Linux: dlopen, with a check of the file first.
#include "platform/modules/module_loader.h"
#include "platform/modules/module_system.h"

#include "platform/signals/fatal_signal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

const std::string_view module_system::kOwnSuffix = ".so";
const std::string_view module_system::kOtherSuffix = ".dll";

// Why the file at `path` is not handed to dlopen, or "" when it may be: a library of this
// machine whose file holds every segment its program headers describe. dlopen maps
// segments as the headers say, and a library cut short (an interrupted copy) has segments
// reaching past the end of its file: the first touch of the missing part ends the process with
// SIGBUS inside dlopen. Such a file is not handed to dlopen; neither is anything else dlopen
// would refuse anyway (no file, no ELF, another system's or machine's library), which is said in
// words of its own.
std::string module_system::WhyNotLoadable(const std::string& path) {
    constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::strerror(errno);
    struct stat info;
    if (fstat(file.fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? "a directory, not a library" : "not a regular file";
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    auto readAt = [&](void* to, uint64_t length, uint64_t offset) {
        return offset <= size && length <= size - offset &&
               pread(file.fd, to, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    };

    uint8_t start[kHeaderBytes];
    const ssize_t startLength = pread(file.fd, start, sizeof start, 0);
    const std::string foreign =
        WhyNotForThisPlayer(ReadBinaryHeader(std::span<const uint8_t>(start, startLength > 0 ? static_cast<size_t>(startLength) : 0)));
    if (!foreign.empty()) return foreign;
    ElfW(Ehdr) header;
    if (!readAt(&header, sizeof header, 0)) return "cut short: its ELF header is incomplete";
    if (header.e_ident[EI_CLASS] != kNativeClass || header.e_phentsize != sizeof(ElfW(Phdr)))
        return "damaged: its ELF header does not fit its machine";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return "cut short: its program headers lie past the end of the file";
    for (const ElfW(Phdr)& segment : segments)
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
            return "cut short: a segment reaches past the end of the file";
    return {};
}

void* module_system::Open(const std::string& path, std::string& reason) {
    reason = WhyNotLoadable(path);
    if (!reason.empty()) return nullptr;
    // Local binding: every plug-in exports the same six names, and none may capture another's.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) {
        NoteLoadedObjects();  // so that a crash report can name the module and what it brought in
        return module;
    }
    // dlerror names the path first; the caller says the path once already.
    std::string_view error = dlerror();
    if (error.substr(0, path.size() + 2) == path + ": ") error.remove_prefix(path.size() + 2);
    reason = error;
    return nullptr;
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
