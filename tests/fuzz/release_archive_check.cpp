#include "tests/fuzz/release_archive_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "programs/release/check/release_unpack.h"
#include "tests/fuzz/memory_file.h"

namespace fs = std::filesystem;

namespace {

// The folder each input's private folder is made in, for the whole run: PrivateFolder makes its
// folders in TMPDIR. In memory where the system has a place for it: on a disk, making and
// removing the files took three quarters of the time.
const fs::path& checkRoot() {
    // Never destroyed: the handler at exit, registered before it was made, still needs it.
    static const fs::path& root = *[] {
        const char* base = std::getenv("TMPDIR");
        std::string folder = base && *base ? base : "/tmp";
        if (::access("/dev/shm", W_OK | X_OK) == 0) folder = "/dev/shm";
        std::string pattern = folder + "/vantor2-archive-check-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        setenv("TMPDIR", pattern.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(checkRoot(), ignored);
        });
        return new fs::path(pattern);
    }();
    return root;
}

std::string refusalProblem(const std::string& why) {
    if (why.find_first_of("\r\n") != std::string::npos) return "a refusal of more than one line: " + why;
    if (why.rfind("cannot be read: ", 0) != 0 && why.rfind("refuses the entry '", 0) != 0)
        return "a refusal that names no entry and says nothing is unreadable: " + why;
    return "";
}

// What the folder holds after an unpacking that went: inside it, within the limit.
std::string unpackedProblem(const fs::path& folder) {
    std::error_code error;
    uint64_t bytes = 0;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status)) {
            const fs::path target = fs::read_symlink(path, error);
            const fs::path resolved = (path.parent_path().lexically_relative(folder) / target).lexically_normal();
            if (target.is_absolute() || (!resolved.empty() && *resolved.begin() == ".."))
                return "a link out of the release: " + path.string() + " -> " + target.string();
        } else if (fs::is_regular_file(status)) {
            struct stat s;
            if (::lstat(path.c_str(), &s) == 0) bytes += static_cast<uint64_t>(s.st_size);
        } else if (!fs::is_directory(status)) {
            return "a file that is neither a file, a folder nor a link: " + path.string();
        }
    }
    if (bytes > kCheckedUnpackBytes) return "unpacked to " + std::to_string(bytes) + " bytes, over the limit";
    return "";
}

}  // namespace

std::string CheckReleaseArchive(const uint8_t* data, size_t size) {
    const fs::path& root = checkRoot();
    static MemoryFile file;
    const std::string& archive = file.write(data, size);
    std::string problem;
    {
        PrivateFolder folder;
        if (folder.path().empty()) return "no private folder: " + folder.error();
        const std::string why = UnpackArchive(archive, folder.path(), kCheckedUnpackBytes);
        problem = why.empty() ? unpackedProblem(folder.path()) : refusalProblem(why);
    }
    // Whatever the archive did, its folder went with it and nothing else was made beside it.
    std::error_code error;
    for (const fs::directory_entry& left : fs::directory_iterator(root, error)) {
        const std::string name = left.path().filename().string();
        fs::remove_all(left.path(), error);
        if (problem.empty()) problem = "something unpacked outside the release's folder: " + name;
    }
    return problem;
}
