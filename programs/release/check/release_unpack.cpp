/*
 * Unpacks a zip or tar archive into a temporary folder that lives as long as its PrivateFolder
 * object. UnpackArchive reads the entries in one pass: it checks each name, makes folders, writes
 * files and copies hard links as they come, and sets symbolic links aside until the rest is in
 * place. One byte budget, left, is shared by the written files and the hard link copies. The first
 * refusal or failure ends the work with a message and leaves what was already unpacked for
 * PrivateFolder to remove.
 */
#include "programs/release/check/release_unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

PrivateFolder::PrivateFolder() {
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in pattern itself, so pattern
    // holds the real name only after it succeeds.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantor2-release-check-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;  // mode 0700: no one else reads or writes it
    else error_ = std::string("cannot make a temporary folder: ") + std::strerror(errno);
}

PrivateFolder::~PrivateFolder() {
    // The error_code form does not throw on a file system error, which a destructor must not let
    // out; a folder that cannot be fully removed stays behind silently.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);  // links are removed, never followed
}

bool IsReleaseArchive(std::string_view name) {
    // Suffixes must be given in lower case: | 0x20 lowers ASCII letters of the name only ('Z' 0x5a
    // becomes 'z' 0x7a) and leaves '.' and digits as they are, so "demo.ZIP" matches.
    auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (size_t i = 0; i < suffix.size(); ++i)
            if ((name[name.size() - suffix.size() + i] | 0x20) != suffix[i]) return false;
        return true;
    };
    return endsWith(".zip") || endsWith(".tar.gz") || endsWith(".tgz") || endsWith(".tar");
}

std::string WhyEntryRefused(std::string_view name) {
    if (name.empty()) return "it has no name";
    // Zip files written on Windows may separate with backslashes, and name drives.
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return "its path is absolute";
    // Only a whole part equal to ".." refuses: "a..b" passes, while "a/../b" is refused although
    // it would stay inside. After the last part, from becomes size + 1 and ends the loop.
    size_t from = 0;
    while (from <= name.size()) {
        size_t end = name.find_first_of("/\\", from);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(from, end - from) == "..") return "it climbs out of the release ('..')";
        from = end + 1;
    }
    return {};
}

namespace {
struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Text from the archive (names, link targets) as one line of the report: control bytes as \xNN.
std::string oneLine(std::string_view text) {
    std::string out;
    // As unsigned char, bytes from 0x80 up are not taken for negative control values, so UTF-8
    // names pass unchanged. A line break becomes the four characters \x0a.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    return out;
}

std::string refused(std::string_view name, std::string_view why) {
    return "refuses the entry '" + oneLine(name) + "': " + oneLine(why);
}

// libarchive's message, some of which end in a line break.
std::string archiveError(archive* a) {
    // archive_error_string may return null, which a string_view cannot be built from.
    std::string_view why = archive_error_string(a) ? archive_error_string(a) : "unknown error";
    while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.remove_suffix(1);
    return oneLine(why);
}

std::string tooLarge(uint64_t mostBytes) { return "the archive unpacks to more than " + std::to_string(mostBytes) + " bytes"; }

// The entry's data into a new file, taking what it needs (its length, holes and all) from `left`;
// "" when written.
std::string writeFile(archive* a, const std::string& to, uint64_t& left, uint64_t mostBytes) {
    // O_EXCL makes a second entry of the same name fail instead of overwriting the first, and it
    // does not open through an existing link either.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? "it stands in the archive twice" : std::strerror(errno);
    std::string why;
    const void* block;
    size_t size;
    la_int64_t offset;
    int status;
    uint64_t length = 0;  // the file's, so far
    while ((status = archive_read_data_block(a, &block, &size, &offset)) == ARCHIVE_OK) {
        // The size an entry claims is never trusted: only the data that comes counts, with the
        // holes before it.
        const uint64_t start = offset < 0 ? UINT64_MAX : static_cast<uint64_t>(offset);
        // length + left is the furthest this file may reach, and it stays the same while the file
        // grows. The size is compared by subtraction, so start + size cannot overflow first. With
        // length 100 and left 50, a block at 120 may hold 30 bytes at most; a negative offset
        // became UINT64_MAX above.
        if (start > length + left || size > length + left - start) {
            why = tooLarge(mostBytes);
            break;
        }
        // Only growth is charged, holes included: a block of 20 bytes at 120 after length 100
        // takes 40 from left. A block that lies within the present length takes nothing.
        if (start + size > length) {
            left -= start + size - length;
            length = start + size;
        }
        // Holes of sparse entries are left as the file system makes them: zeros.
        if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
            why = std::strerror(errno);
            break;
        }
        // write may take only part of the block, so it goes on from done; a call interrupted by a
        // signal is repeated.
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, static_cast<const char*>(block) + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = std::strerror(errno);
                break;
            }
            done += static_cast<size_t>(n);
        }
        // The break above leaves only the write loop; this one ends the reading too.
        if (!why.empty()) break;
    }
    // A status other than the end of the entry, a warning included, means its data did not all
    // arrive. After a break, why is already set and is kept.
    if (why.empty() && status != ARCHIVE_EOF) why = archive_error_string(a) ? archiveError(a) : "cannot be read";
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}
}  // namespace

std::string UnpackArchive(const std::string& archivePath, const std::string& folder, uint64_t mostBytes) {
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_filter_gzip(a.get());
    if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        return "cannot be read: " + archiveError(a.get());
    const fs::path root(folder);
    std::vector<std::pair<std::string, std::string>> links;  // made last: (entry, target)
    uint64_t left = mostBytes;
    archive_entry* entry;
    int status;
    // A warning on a header still yields a usable entry, so the loop goes on; the end of the
    // archive or an error stops it, and the check after the loop tells them apart.
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const char* rawName = archive_entry_pathname(entry);
        const std::string name = rawName ? rawName : "";
        if (std::string why = WhyEntryRefused(name); !why.empty()) return refused(name, why);
        std::string relative = name;
        for (char& c : relative)
            if (c == '\\') c = '/';
        const fs::path to = root / fs::path(relative).relative_path();
        std::error_code error;
        const mode_t type = archive_entry_filetype(entry);
        // Asked before the type, so a hard link becomes a copy of a file already unpacked rather
        // than being written from the entry's own data. Its target must therefore come earlier in
        // the archive.
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            if (std::string why = WhyEntryRefused(hardlink); !why.empty())
                return refused(name, "it links to '" + std::string(hardlink) + "', and " + why);
            const fs::path from = root / fs::path(hardlink).relative_path();
            // A copy of a file with holes has none: it takes the file's whole length.
            const uintmax_t length = fs::is_regular_file(fs::symlink_status(from, error)) ? fs::file_size(from, error) : 0;
            if (!error && length > left) return refused(name, tooLarge(mostBytes));
            left -= error ? 0 : length;
            fs::create_directories(to.parent_path(), error);
            // copy_file without options fails when the destination exists, so a hard link cannot
            // replace an earlier entry.
            if (!error) fs::copy_file(from, to, error);
            if (error) return refused(name, "its link to '" + std::string(hardlink) + "': " + error.message());
            continue;
        }
        if (type == AE_IFDIR) {
            fs::create_directories(to, error);
            if (error) return refused(name, error.message());
        } else if (type == AE_IFREG) {
            // An archive may list a file before its folder or leave the folder out, so the parents
            // are made here; folders that already exist are no error.
            fs::create_directories(to.parent_path(), error);
            if (error) return refused(name, error.message());
            if (std::string why = writeFile(a.get(), to.string(), left, mostBytes); !why.empty()) return refused(name, why);
        } else if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            // A missing target is kept as "" and refused in the last loop.
            links.emplace_back(relative, target ? target : "");
        } else {
            return refused(name, "it is a device, a pipe or a socket, not a file");
        }
    }
    if (status != ARCHIVE_EOF)
        return "cannot be read: " + archiveError(a.get());
    for (const auto& [relative, target] : links) {
        // The target, taken from the link's folder, must stay inside the release.
        const fs::path resolved = (fs::path(relative).parent_path() / target).lexically_normal();
        if (target.empty() || fs::path(target).is_absolute() || resolved.empty() || *resolved.begin() == "..")
            return refused(relative, "it links to '" + target + "', outside the release");
        std::error_code error;
        const fs::path to = root / relative;
        // Only through folders: a link reached through another link could point anywhere.
        for (fs::path up = to.parent_path(); up != root && up.has_relative_path(); up = up.parent_path())
            if (fs::is_symlink(fs::symlink_status(up, error)))
                return refused(relative, "it stands inside another link");
        fs::create_directories(to.parent_path(), error);
        // The target is written as the archive gives it, not resolved. Creation fails if something
        // already has the link's name, so a link does not replace a file or folder.
        if (!error) fs::create_symlink(target, to, error);
        if (error) return refused(relative, error.message());
    }
    return {};
}
