#include "platform/modules/module_probe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/modules/module_loader.h"

namespace {
void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The functions a loaded module itself defines and exports, from its dynamic symbol table (the
// table dlsym searches), in the table's order. The loader has relocated the table's addresses in
// place on most machines; one below the load address is still an offset.
std::vector<std::string> ownExports(void* module) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld) return {};
    const auto at = [&](ElfW(Addr) p) { return reinterpret_cast<const void*>(p < map->l_addr ? p + map->l_addr : p); };
    const ElfW(Sym)* symbols = nullptr;
    const char* strings = nullptr;
    const uint32_t *hash = nullptr, *gnuHash = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_SYMTAB) symbols = static_cast<const ElfW(Sym)*>(at(d->d_un.d_ptr));
        else if (d->d_tag == DT_STRTAB) strings = static_cast<const char*>(at(d->d_un.d_ptr));
        else if (d->d_tag == DT_HASH) hash = static_cast<const uint32_t*>(at(d->d_un.d_ptr));
        else if (d->d_tag == DT_GNU_HASH) gnuHash = static_cast<const uint32_t*>(at(d->d_un.d_ptr));
    }
    if (!symbols || !strings) return {};
    // The symbol count: the hash table's chain count, or past the last chain of the GNU table.
    size_t count = 0;
    if (hash) {
        count = hash[1];
    } else if (gnuHash) {
        const uint32_t buckets = gnuHash[0], first = gnuHash[1], bloomWords = gnuHash[2];
        const uint32_t* bucket = reinterpret_cast<const uint32_t*>(reinterpret_cast<const ElfW(Addr)*>(gnuHash + 4) + bloomWords);
        const uint32_t* chain = bucket + buckets;
        uint32_t last = 0;
        for (uint32_t b = 0; b < buckets; ++b) last = std::max(last, bucket[b]);
        if (last >= first) {
            while (!(chain[last - first] & 1)) ++last;
            count = last + 1;
        }
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < count && names.size() < 256; ++i) {
        const ElfW(Sym)& s = symbols[i];
        const unsigned bind = ELF64_ST_BIND(s.st_info), type = ELF64_ST_TYPE(s.st_info);
        if (s.st_shndx == SHN_UNDEF || type != STT_FUNC || (bind != STB_GLOBAL && bind != STB_WEAK) ||
            ELF64_ST_VISIBILITY(s.st_other) != STV_DEFAULT)
            continue;
        names.emplace_back(strings + s.st_name);
    }
    return names;
}

// The child: loads the module and writes what it found, one item a line: "loaded" or
// "refused", the loader's reason, then each export it has, then each other function it exports
// after a "~"; then, when the describing export
// answered, a line "=" and its text's length, and the text. Never returns.
[[noreturn]] void probeInChild(int out, std::string_view writtenName, const std::vector<std::string>& exportNames,
                               const char* describeExport) {
    // What a module prints while it loads would mix with the caller's output.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    // A module that faults while loading must end the child by its signal, whatever handler the
    // caller had installed (a crash report, a sanitizer's), so that the crash is seen as one.
    for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) signal(fatal, SIG_DFL);
    std::string why;
    void* module = OpenModule(writtenName, &why);
    std::string report = module ? "loaded\n\n" : "refused\n";
    if (!module) {
        for (char& c : why)
            if (c == '\n') c = ' ';
        report += why + "\n";
    }
    if (module)
        for (const std::string& name : exportNames)
            if (ModuleSymbol(module, name.c_str())) report += name + "\n";
    if (module)
        for (const std::string& name : ownExports(module))
            if (std::find(exportNames.begin(), exportNames.end(), name) == exportNames.end() &&
                (!describeExport || name != describeExport) && name.find('\n') == std::string::npos)
                report += "~" + name + "\n";
    if (module && describeExport)
        if (void* symbol = ModuleSymbol(module, describeExport)) {
            const char* text = reinterpret_cast<const char* (*)()>(symbol)();
            if (text) report += "=" + std::to_string(std::strlen(text)) + "\n" + text;
        }
    writeAll(out, report);
    _exit(0);
}

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = sigabbrev_np(sig);
        return std::string("crashed while loading (signal ") + std::to_string(sig) + (name ? std::string(", SIG") + name : "") +
               ": " + strsignal(sig) + ")";
    }
    if (WIFEXITED(status)) return "ended the process while loading (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return "stopped while loading";
}
}  // namespace

ModuleProbe ProbeModule(std::string_view writtenName, const std::vector<std::string>& exportNames, int timeLimitMs,
                        const char* describeExport) {
    ModuleProbe probe;
    const FoundFile file = FindModule(writtenName);
    probe.found = file.found;
    probe.path = file.path;
    probe.caseDiffers = file.caseDiffers;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        probe.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return probe;
    }
    const pid_t child = fork();
    if (child < 0) {
        probe.error = std::string("cannot start a process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return probe;
    }
    if (child == 0) {
        ::close(fds[0]);
        probeInChild(fds[1], writtenName, exportNames, describeExport);
    }
    ::close(fds[1]);

    // Read until the child closes its end, or the time is up.
    std::string report;
    bool hung = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (hung) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (hung) {
        probe.outcome = ModuleProbe::Outcome::Hung;
        probe.error = "hung: still loading after " + std::to_string(timeLimitMs / 1000) + " s";
        return probe;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        probe.outcome = ModuleProbe::Outcome::Crashed;
        probe.error = describeStatus(status);
        return probe;
    }
    std::vector<std::string> lines;
    for (size_t from = 0; from < report.size();) {
        const size_t end = report.find('\n', from);
        if (end == std::string::npos) break;
        std::string line = report.substr(from, end - from);
        from = end + 1;
        if (lines.size() >= 2 && !line.empty() && line[0] == '=') {  // the description, to the end
            const size_t size = std::strtoul(line.c_str() + 1, nullptr, 10);
            probe.description = report.substr(from, size);
            probe.described = true;
            break;
        }
        lines.push_back(std::move(line));
    }
    if (lines.size() < 2 || (lines[0] != "loaded" && lines[0] != "refused")) {
        probe.outcome = ModuleProbe::Outcome::Crashed;
        probe.error = "ended the process while loading";
        return probe;
    }
    probe.outcome = lines[0] == "loaded" ? ModuleProbe::Outcome::Loaded : ModuleProbe::Outcome::NotLoaded;
    probe.error = lines[1];
    for (size_t i = 2; i < lines.size(); ++i)
        if (lines[i][0] == '~') probe.otherExports.push_back(lines[i].substr(1));
        else probe.exports.push_back(lines[i]);
    return probe;
}
