// release_unpack.h: a release archive (zip, tar.gz) unpacked into a private temporary folder.
// Internal to the release check.
//
//     PrivateFolder folder;                      // made with mkdtemp, removed with what it holds
//     const std::string why = UnpackArchive("demo-win64.zip", folder.path());
//     if (!why.empty()) ...                      // "refuses the entry '../x': it climbs out of the release"
//
// Only plain files, folders and links that stay inside the folder are unpacked. An entry with an
// absolute path or a ".." part refuses the whole archive, since an unpacker that honours it writes
// outside the folder it was given. Files are created anew (never through a link: links are
// made last), so no entry can write over another or outside the folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PrivateFolder {
public:
    PrivateFolder();  // path() empty, and error() says why, when none could be made
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_, error_;
};

// Whether the file's name says it is an archive of a kind UnpackArchive reads.
bool IsReleaseArchive(std::string_view name);
// More than any release holds: an archive that unpacks to more, the holes of sparse entries and
// the copies of hard links counted, is refused before it fills the disk.
inline constexpr uint64_t kMostUnpackedBytes = uint64_t{4} << 30;

// Unpacks every entry into `folder`; "" when all went, or why not (the archive is then unusable).
std::string UnpackArchive(const std::string& archive, const std::string& folder, uint64_t mostBytes = kMostUnpackedBytes);
// Why an entry of this name is refused ("" when it is not): empty, absolute, or climbing out.
std::string WhyEntryRefused(std::string_view name);
