#include "programs/release/check/release_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/find_file.h"

namespace fs = std::filesystem;

// Absolute, since the demo's checks run with the release's folder as the working one.
ReleaseFiles::ReleaseFiles(const std::string& folder) : folder_(fs::absolute(folder).lexically_normal().string()) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;  // a link to a file counts as the file
        const std::string path = it->path().lexically_relative(folder_).generic_string();
        files_.push_back({path, it->file_size(error)});
    }
    std::sort(files_.begin(), files_.end(), [](const ReleaseFile& a, const ReleaseFile& b) { return a.path < b.path; });
}

uint64_t ReleaseFiles::totalSize() const {
    uint64_t total = 0;
    for (const ReleaseFile& file : files_) total += file.size;
    return total;
}

std::string ReleaseFiles::normalized(std::string_view name) {
    std::string path;
    size_t from = 0;
    while (from <= name.size()) {
        size_t end = name.find_first_of("/\\", from);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(from, end - from);
        if (!part.empty() && part != ".") {
            if (!path.empty()) path += '/';
            path += part;
        }
        from = end + 1;
    }
    return path;
}

NameMatch ReleaseFiles::find(std::string_view name) const {
    // A path from the root of some machine's disk, or one that climbs out, is never inside the release.
    if (!name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))) return {};
    const std::string path = normalized(name);
    if (path.empty() || path == ".." || path.rfind("../", 0) == 0 || path.find("/../") != std::string::npos ||
        (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
        return {};
    const FoundFile file = FindFile(path, folder_);
    if (!file.found) return {};
    return {file.caseDiffers ? NameMatch::Kind::CaseOnly : NameMatch::Kind::Exact, ReleaseFiles::normalized(file.path)};
}
