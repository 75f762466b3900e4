/*
 * Lets a tool read a demo file or a demo source through one path. A demo file's path passes
 * through untouched; a source is built in memory, its bytes go to a scratch file, and path_ is
 * switched to that file while name_ keeps what the user gave. The descriptor fd_ both marks a
 * source and owns the scratch file, so moves hand it over and the destructor closes it. Messages
 * go the other way: lines_ maps each built line back to its place in the source.
 */
#include "demo_source/demo_input.h"

#include "demo_source/controller_tracks.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "model/demo_model.h"
#include "model/demo_writer.h"

bool IsDemoSourcePath(std::string_view path) {
    constexpr std::string_view kExtension = ".toml";
    // A bare ".toml" has no name before the extension and counts as a demo file.
    if (path.size() <= kExtension.size()) return false;
    const std::string_view end = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < end.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

namespace {
// A file that lives as long as the DemoInput, for the reader to read by `path`.
#ifdef _WIN32
// A file in the temporary folder, removed when the DemoInput goes.
int makeScratchFile(std::string& path) {
    char folder[MAX_PATH + 1], name[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    // GetTempFileNameA with 0 creates the file as well as naming it, so the open below needs no
    // O_CREAT. These calls do not set errno, which writeBuilt puts in its message, so it is set
    // here.
    if (length == 0 || length > sizeof folder || GetTempFileNameA(folder, "dem", 0, name) == 0) {
        errno = EACCES;
        return -1;
    }
    path = name;
    return ::open(name, O_RDWR | O_BINARY | O_NOINHERIT);
}
void removeScratchFile(const std::string& path) { std::remove(path.c_str()); }
#else
// A file in memory, read through the process's own link to it.
int makeScratchFile(std::string& path) {
    const int fd = memfd_create("demo.file", MFD_CLOEXEC);
    // Opening this link gives the reader its own file position, starting at 0, although writeBuilt
    // leaves fd at the end of the bytes.
    if (fd >= 0) path = "/proc/self/fd/" + std::to_string(fd);
    return fd;
}
// A memory file has no name on disk to remove; it goes when its last descriptor is closed.
void removeScratchFile(const std::string&) {}
#endif
}  // namespace

DemoInput OpenDemoInput(const std::string& path) {
    DemoInput input;
    input.name_ = input.path_ = path;
    // Here fd_ is still -1 and lines_ null, which is how isSource() and where() know a demo file.
    if (!IsDemoSourcePath(path)) return input;

    DemoSourcePlaces places;
    std::vector<DemoFileLine> lines;
    const std::string bytes = BuildDemoSource(path, &places, &lines, &input.tracks_);
    auto placed = std::make_shared<std::vector<SourcePlace>>();
    placed->reserve(lines.size());
    for (const DemoFileLine& line : lines) placed->push_back(places.placeOf(line));
    input.lines_ = std::move(placed);
    // Must come before the move below, which empties `places`.
    input.syncTiming_ = places.rows;
    input.source_ = std::move(places);
    input.writeBuilt(bytes);
    return input;
}

DemoInput OpenEmptyDemoInput(const std::string& path) {
    DemoInput input;
    input.name_ = input.path_ = path;
    // An empty list, not a null one: where() then gives the name alone instead of a line number of
    // the built file.
    input.lines_ = std::make_shared<std::vector<SourcePlace>>();
    input.writeBuilt(WriteDemoFile(DemoModel()));
    return input;
}

void DemoInput::writeBuilt(const std::string& bytes) {
    fd_ = makeScratchFile(path_);
    if (fd_ < 0) throw DemoSourceError(name_, {}, std::string("cannot make the demo file: ") + std::strerror(errno));
    // A write may take only part of the bytes or be interrupted by a signal, so it goes on from
    // `done` until all are written. On a throw, fd_ already belongs to this object, whose
    // destructor closes it.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            throw DemoSourceError(name_, {}, std::string("cannot make the demo file: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(wrote);
    }
}

// The source of the move is left with fd_ at -1, so its destructor neither closes nor removes the
// file that now belongs here.
DemoInput::DemoInput(DemoInput&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)),
      lines_(std::move(other.lines_)), tracks_(std::move(other.tracks_)),
      syncTiming_(other.syncTiming_), source_(std::move(other.source_)) {}

DemoInput& DemoInput::operator=(DemoInput&& other) noexcept {
    if (this != &other) {
        // The old file is released before path_ is overwritten, since the removal needs its name.
        // It is closed first because Windows does not remove a file that is still open this way.
        if (fd_ >= 0) {
            ::close(fd_);
            removeScratchFile(path_);
        }
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        lines_ = std::move(other.lines_);
        tracks_ = std::move(other.tracks_);
        syncTiming_ = other.syncTiming_;
        source_ = std::move(other.source_);
    }
    return *this;
}

DemoInput::~DemoInput() {
    if (fd_ >= 0) {
        ::close(fd_);
        removeScratchFile(path_);
    }
}

namespace {
// Without `lines` the file is a demo file and the line is its own: "demo.file:12". With them the
// line is looked up, giving "demo.toml:14:3", and a line past the list or without a place gives
// the name alone.
std::string sourcePlace(const std::string& name, const std::vector<SourcePlace>* lines, int32_t line) {
    if (line <= 0) return name;
    if (!lines) return name + ":" + std::to_string(line);
    const SourcePlace place = static_cast<size_t>(line) <= lines->size() ? (*lines)[static_cast<size_t>(line) - 1] : SourcePlace{};
    return place.line > 0 ? name + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) : name;
}
}  // namespace

SourcePlace DemoInput::placeOfLine(int32_t line) const noexcept {
    if (!lines_ || line <= 0 || static_cast<size_t>(line) > lines_->size()) return {};
    return (*lines_)[static_cast<size_t>(line) - 1];
}

std::string DemoInput::where(int32_t line) const { return sourcePlace(name_, lines_.get(), line); }

DemoLinePlace DemoInput::places() const {
    // Copies the name and shares the line list, so the function stays valid after the DemoInput is
    // moved or destroyed.
    return [name = name_, lines = lines_](int32_t line) { return sourcePlace(name, lines.get(), line); };
}
