#include "demo_source/demo_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

bool IsDemoSourcePath(std::string_view path) {
    constexpr std::string_view kExtension = ".toml";
    if (path.size() <= kExtension.size()) return false;
    const std::string_view end = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < end.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

DemoInput OpenDemoInput(const std::string& path) {
    DemoInput input;
    input.name_ = input.path_ = path;
    if (!IsDemoSourcePath(path)) return input;

    DemoSourcePlaces places;
    std::vector<DemoFileLine> lines;
    const std::string bytes = BuildDemoSource(path, &places, &lines);
    input.lines_.reserve(lines.size());
    for (const DemoFileLine& line : lines) input.lines_.push_back(places.placeOf(line));

    input.fd_ = memfd_create("demo.file", MFD_CLOEXEC);
    if (input.fd_ < 0) throw DemoSourceError(path, {}, std::string("cannot make the demo file: ") + std::strerror(errno));
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(input.fd_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            throw DemoSourceError(path, {}, std::string("cannot make the demo file: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(wrote);
    }
    input.path_ = "/proc/self/fd/" + std::to_string(input.fd_);
    return input;
}

DemoInput::DemoInput(DemoInput&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)),
      lines_(std::move(other.lines_)) {}

DemoInput& DemoInput::operator=(DemoInput&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        lines_ = std::move(other.lines_);
    }
    return *this;
}

DemoInput::~DemoInput() {
    if (fd_ >= 0) ::close(fd_);
}

std::string DemoInput::where(int32_t line) const {
    if (line <= 0) return name_;
    if (!isSource()) return name_ + ":" + std::to_string(line);
    const SourcePlace place = static_cast<size_t>(line) <= lines_.size() ? lines_[static_cast<size_t>(line) - 1] : SourcePlace{};
    return place.line > 0 ? name_ + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) : name_;
}

std::string DemoInput::translate(std::string_view text) const {
    if (text.substr(0, path_.size()) != path_) return std::string(text);
    std::string_view rest = text.substr(path_.size());
    int32_t line = 0;
    if (!rest.empty() && rest.front() == ':') {
        size_t digits = 1;
        int64_t value = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && value < INT32_MAX)
            value = value * 10 + (rest[digits++] - '0');
        if (digits > 1 && value <= INT32_MAX) {
            line = static_cast<int32_t>(value);
            rest.remove_prefix(digits);
        }
    }
    // A path that merely starts with path() ("/proc/self/fd/12" for "/proc/self/fd/1") is not it.
    if (line == 0 && !rest.empty() && rest.front() != ':') return std::string(text);
    return where(line) + std::string(rest);
}
